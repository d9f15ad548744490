// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PanelHost.h"

#include <memory>

namespace vok::ui {

// The desktop's panel for the real program: an item of our own on a panel that hosts
// StatusNotifierItems over D-Bus, else Qt's tray icon on an XEmbed tray. The panel is first
// looked for when it is followed, never before.
std::unique_ptr<PanelHost> MakeQtPanelHost();

} // namespace vok::ui
