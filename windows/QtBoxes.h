// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Boxes.h"

namespace vok::ui {

// Qt's message boxes and save-file dialog, their texts shown as plain text.
class QtBoxes : public Boxes {
public:
    DialogAnswer MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) override;
    void ReportError(const QString& caption, const QString& text) override;
    std::optional<QString> SaveFileName(QWidget& parent, const QString& caption,
                                        const QString& suggestedName) override;
};

} // namespace vok::ui
