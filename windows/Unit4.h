// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vok::ui {

class TForm1;

// The help window: title, version and release date, and the read-me file. Shown without
// blocking; a dialog so that screen readers announce it as a window, not as a panel.
class TForm4 : public QDialog {
public:
    explicit TForm4(TForm1& form1);

    void FormShow();
    void Button1Click();

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1& form1_;
};

} // namespace vok::ui
