// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

namespace vok::ui {

// Showing a window modally, and whether one is open.
class ModalShowing {
public:
    virtual ~ModalShowing() = default;

    virtual void ShowModal(QDialog& dialog) = 0;
    // Whether a message box or a modal window is open: commands from outside the windows (the
    // panel's menu) wait until it is answered, as the windows' own buttons do.
    virtual bool ModalWindowOpen() = 0;
};

} // namespace vok::ui
