// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/Notifier.h"

#include <memory>

namespace vok::ui {

// The desktop's notification service for the real program, org.freedesktop.Notifications
// called directly, so that a notice can replace or close an earlier one (Qt's tray icon sends
// notices only through its own icon, and never replaces one). The bus is first asked at the
// first notice.
std::unique_ptr<Notifier> MakeQtNotifier();

} // namespace vok::ui
