// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/ModalShowing.h"

namespace vok::ui {

// QDialog::exec, and Qt's own knowledge of the modal window open.
class QtModalShowing : public ModalShowing {
public:
    void ShowModal(QDialog& dialog) override;
    bool ModalWindowOpen() override;
};

} // namespace vok::ui
