// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PanelHost.h"

#include <QIcon>
#include <QString>

namespace vok::ui {

// The icon theme's name for each look: the program's own, "-timing" and "-attention".
QString IconNameOf(PanelLook look);
// The look's theme name when the icon theme has it, else empty: a panel that finds no icon by
// the name it is given draws nothing, and may never look at the pixmaps.
QString ThemeIconNameOf(PanelLook look);
// The look's icon from the theme; where the icons are not installed (a build tree), a plain
// disc in the icon's colours, so that a panel always has a picture.
QIcon IconOf(PanelLook look);

} // namespace vok::ui
