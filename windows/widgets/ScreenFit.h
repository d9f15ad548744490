// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace vok::ui {

// Where a window opens on a screen's available area: at its own place where it fits there,
// else moved inside, and where it is larger than the area, made as large as the area.
QRect PlaceInside(const QRect& window, const QRect& available);

// Each time the window is shown, it is placed inside its screen's available area (above). A
// window laid out in pixels that had to be made smaller scrolls its controls, so that every
// one can still be reached.
void KeepOnScreen(QWidget& window);

// The controls of a window laid out in pixels move into a scroll area filling the window.
void ScrollControls(QWidget& window);

} // namespace vok::ui
