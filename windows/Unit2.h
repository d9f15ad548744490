// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/CallSession.h"
#include "windows/WindowSeams.h"

#include <QDialog>
#include <exception>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vok::ui {

// The call log window: the log as text, to read, edit and save back whole.
class TForm2 : public QDialog {
public:
    TForm2(WindowSeams& seams, CallSession& session);

    void FormShow();
    void LoadLogIntoMemo();
    void Memo1Change();
    void Button2Click();
    void Button1Click();

    QPlainTextEdit* Memo1;
    QPushButton* Button2; // "Exit - Save Changes"
    QPushButton* Button1; // "Exit - Ignore changes"

    // Asked when the log changed since the window loaded it; text is the memo's, to save.
    void AskAboutChangedLog(const std::string& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the cursor on the memo's line (from 0) and selects it.
    void SelectLine(int line);

    WindowSeams& seams_;
    CallSession& session_;
    // Set while the memo holds a log that failed to load: saving it would put a part of the
    // log, or only what was typed, in place of the whole.
    std::exception_ptr loadFailure_;
    // The log's bytes as the memo was filled from them: a save replaces only these.
    std::string loaded_;
};

} // namespace vok::ui
