// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DataFiles.h"
#include "windows/WindowSeams.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vok::ui {

// The help window: title, version and release date, and the read-me file. Shown without
// blocking; a dialog so that screen readers announce it as a window, not as a panel.
class TForm4 : public QDialog {
public:
    // The read-me is the data folder's, where the program puts it.
    TForm4(WindowSeams& seams, const DataFiles& files);

    void FormShow();
    void Button1Click();

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowSeams& seams_;
    DataFiles files_;
};

} // namespace vok::ui
