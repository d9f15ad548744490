// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit2.h"

#include "core/LogFile.h"
#include "core/LogRewrite.h"
#include "session/Latin1Text.h"
#include "windows/HandlerGuard.h"
#include "windows/widgets/FormLayout.h"
#include "windows/widgets/MemoFile.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace vok::ui {

namespace {

const QString ChangedLogWarning = QStringLiteral(
    "The log file has changed since it was opened: another program may have logged a call."
    "\r\n\r\nSave your text over it anyway?\r\n\r\nYes replaces the log, and what was written "
    "to it meanwhile is lost. No opens the log again as it is now, without your changes. "
    "Cancel goes back to your changes.");

} // namespace

TForm2::TForm2(WindowSeams& seams, CallSession& session) : seams_(seams), session_(session) {
    setWindowTitle(QStringLiteral("Call Log"));
    PlaceWindow(*this, 220, 97, 530, 300);
    Memo1 = new QPlainTextEdit(this);
    Place(*Memo1, 24, 16, 465, 201);
    UseFixedWidthFont(*Memo1); // the log's lines are columns
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Call log"));
    Button2 = MakeButton(*this, QStringLiteral("Exit - Save Changes"), 248, 232, 145, 25);
    Button1 = MakeButton(*this, QStringLiteral("Exit - Ignore changes"), 88, 232, 145, 25);
    SetTabOrder({Button2, Button1, Memo1});

    ConnectHandler(seams_, Memo1, &QPlainTextEdit::textChanged, this, &TForm2::Memo1Change);
    ConnectHandler(seams_, Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    ConnectHandler(seams_, Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Guarded(seams_, [this] { FormShow(); });
    }
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // The window closes only through its buttons and its title bar: Escape would throw the
    // user's edits away without a word.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::FormShow() {
    // Filling the memo enabled saving; only the user's own edit may. Also when loading fails.
    const auto disableSave = qScopeGuard([this] { Button2->setEnabled(false); });
    loadFailure_ = nullptr;
    try {
        LoadLogIntoMemo();
    } catch (...) {
        loadFailure_ = std::current_exception();
        throw;
    }
}

void TForm2::LoadLogIntoMemo() {
    Memo1->clear();
    QString text;
    int badLine = -1; // none
    // The memo is filled once, with whatever was read, also when reading fails part-way.
    const auto fill = qScopeGuard([this, &text, &badLine] {
        Memo1->setPlainText(text);
        if (badLine >= 0) {
            SelectLine(badLine);
        }
    });
    loaded_.clear();
    // The line the last count stopped at is where the user has something to mend.
    badLine = AppendFileLines(session_.Files().LogPath(), false, text, loaded_,
                              session_.BadLogLine().value_or(0))
                  .value_or(-1);
}

void TForm2::SelectLine(int line) {
    const QTextBlock block = Memo1->document()->findBlockByNumber(line);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm2::Memo1Change() {
    Button2->setEnabled(!loadFailure_);
}

void TForm2::Button2Click() {
    if (loadFailure_) {
        std::rethrow_exception(loadFailure_);
    }
    const std::string text = MemoBytes(*Memo1, FromBytes(LineEnd));
    try {
        RewriteLog(session_.Files().LogPath(), loaded_, text);
    } catch (const LogChangedError&) {
        AskAboutChangedLog(text);
        return;
    }
    close();
}

void TForm2::AskAboutChangedLog(const std::string& text) {
    switch (seams_.Boxes.MessageDlg(ChangedLogWarning, DialogKind::Warning,
                                    DialogButtons::YesNoCancel)) {
    case DialogAnswer::Yes:
        ReplaceLog(session_.Files().LogPath(), text);
        close();
        return;
    case DialogAnswer::No:
        FormShow(); // as the window opened: the log as it is now, saving disabled
        return;
    case DialogAnswer::Ok:
    case DialogAnswer::Cancel:
        return; // the edit stays in the window, to save or drop later
    }
}

void TForm2::Button1Click() {
    close();
}

} // namespace vok::ui
