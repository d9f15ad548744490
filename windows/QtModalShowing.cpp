// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtModalShowing.h"

#include <QApplication>
#include <QDialog>

namespace vok::ui {

void QtModalShowing::ShowModal(QDialog& dialog) {
    // exec blocks in a nested event loop until the dialog closes, and its result code is dropped.
    dialog.exec();
}

bool QtModalShowing::ModalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace vok::ui
