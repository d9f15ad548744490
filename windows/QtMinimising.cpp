// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtMinimising.h"

#include <QApplication>
#include <QWidget>

namespace vok::ui {

// Minimises each top-level window that is both visible and a window, leaving hidden ones hidden.
void QtMinimising::MinimiseApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow()) {
            window->showMinimized();
        }
    }
}

bool QtMinimising::MinimisingReported() {
    // True unless Qt's platform name starts with "wayland".
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace vok::ui
