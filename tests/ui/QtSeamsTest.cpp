// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtBoxes.h"
#include "windows/QtEnding.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace vok::ui {
namespace {

// What the timer saw of the box; Icon and Format start as NoIcon and AutoText, so if no modal box
// is found these stay unset and the comparisons against a case fail.
struct BoxSeen {
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    QString Default;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
};

// Opens a real message box, looks at it once it is up, then presses key (or clicks the
// default button when key is 0) and returns what it saw and what the box answered.
template <class Open> std::pair<BoxSeen, DialogAnswer> Answer(Open open, int key) {
    BoxSeen seen;
    // The zero-delay timer is queued before open() is called, so it fires only once open() runs
    // the box's own event loop, when the box is already the active modal widget.
    QTimer::singleShot(0, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.Title = box->windowTitle();
        seen.Icon = box->icon();
        seen.Text = box->text();
        seen.Format = box->textFormat();
        for (QAbstractButton* button : box->buttons()) {
            seen.Buttons << button->text();
        }
        seen.Buttons.sort(); // the style decides the order on screen
        seen.Default = box->defaultButton() ? box->defaultButton()->text() : QString();
        // A key of 0 clicks the default button itself rather than sending Return, so the answer
        // reflects which button is the default and not how the style maps keys.
        if (key == 0) {
            box->defaultButton()->click();
        } else {
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        }
    });
    // open() does not return until the timer's click or key closes the box; its answer is what the
    // box gave for that press.
    const DialogAnswer answer = open();
    return {seen, answer};
}

struct BoxCase {
    DialogKind Kind;
    DialogButtons Buttons;
    const char* Title;
    QMessageBox::Icon Icon;
    QStringList ButtonTexts;
    const char* Default;
    DialogAnswer OnDefault;
    DialogAnswer OnEscape;
};

// Each case opens the same box twice, once answered by its default button and once by Escape; the
// buttons are compared as sorted lists, and the CRLF in the text must come out as a single
// newline.
TEST(QtBoxesTest, MessageBoxesHaveTheirCaptionsButtonsDefaultAndEscape) {
    const BoxCase cases[] = {
        {DialogKind::Warning,
         DialogButtons::Ok,
         "Warning",
         QMessageBox::Warning,
         {"OK"},
         "OK",
         DialogAnswer::Ok,
         DialogAnswer::Ok},
        {DialogKind::Information,
         DialogButtons::Ok,
         "Information",
         QMessageBox::Information,
         {"OK"},
         "OK",
         DialogAnswer::Ok,
         DialogAnswer::Ok},
        {DialogKind::Confirm,
         DialogButtons::YesNo,
         "Confirm",
         QMessageBox::Question,
         {"&Yes", "&No"},
         "&Yes",
         DialogAnswer::Yes,
         DialogAnswer::No},
        {DialogKind::Confirm,
         DialogButtons::YesCancel,
         "Confirm",
         QMessageBox::Question,
         {"&Yes", "Cancel"},
         "&Yes",
         DialogAnswer::Yes,
         DialogAnswer::Cancel},
        // Both Yes and No lose something here: Return and Escape keep everything.
        {DialogKind::Warning,
         DialogButtons::YesNoCancel,
         "Warning",
         QMessageBox::Warning,
         {"&Yes", "&No", "Cancel"},
         "Cancel",
         DialogAnswer::Cancel,
         DialogAnswer::Cancel},
    };
    QtBoxes boxes;
    for (const BoxCase& box : cases) {
        // The lambda captures the case by reference, so both calls to Answer open a box built from
        // the same kind and buttons.
        const auto open = [&] { return boxes.MessageDlg("one\r\ntwo", box.Kind, box.Buttons); };
        const auto [seen, byDefault] = Answer(open, 0);
        EXPECT_EQ(seen.Title, box.Title);
        EXPECT_EQ(seen.Icon, box.Icon);
        QStringList expected = box.ButtonTexts;
        expected.sort();
        EXPECT_EQ(seen.Buttons, expected);
        EXPECT_EQ(seen.Default, box.Default);
        EXPECT_EQ(seen.Text, "one\ntwo");
        EXPECT_EQ(byDefault, box.OnDefault);
        // The box's title is streamed into the failure message so that a failing Escape answer
        // shows which box it came from.
        EXPECT_EQ(Answer(open, Qt::Key_Escape).second, box.OnEscape) << box.Title;
    }
}

// ReportError returns no answer, so the lambda returns Ok only to fit Answer's signature; the
// title, leading space included, must reach the caption unchanged.
TEST(QtBoxesTest, TheErrorReportIsCaptionedWithTheTitle) {
    QtBoxes boxes;
    const QString title = " 1:05 : Vok Timer";
    const auto [seen, answer] = Answer(
        [&] {
            boxes.ReportError(title, "File not found.");
            return DialogAnswer::Ok;
        },
        0);
    EXPECT_EQ(seen.Title, " 1:05 : Vok Timer");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Buttons, QStringList({"OK"}));
    EXPECT_EQ(seen.Text, "File not found.");
}

// A text from the log that looks like markup is shown as it is, in every box.
TEST(QtBoxesTest, EveryBoxShowsItsTextAsPlainText) {
    QtBoxes boxes;
    // Shown as rich text, the tags would be rendered and dropped from view, so both the format and
    // the exact text are checked for every button set and for the error report.
    const QString word = "'<b>5</b>' is not a valid integer value.";
    for (const DialogButtons buttons : {DialogButtons::Ok, DialogButtons::YesNo,
                                        DialogButtons::YesCancel, DialogButtons::YesNoCancel}) {
        const auto [seen, answer] =
            Answer([&] { return boxes.MessageDlg(word, DialogKind::Warning, buttons); }, 0);
        EXPECT_EQ(seen.Format, Qt::PlainText);
        EXPECT_EQ(seen.Text, word);
    }
    const auto [seen, answer] = Answer(
        [&] {
            boxes.ReportError("Vok Timer", word);
            return DialogAnswer::Ok;
        },
        0);
    EXPECT_EQ(seen.Format, Qt::PlainText);
    EXPECT_EQ(seen.Text, word);
}

// Started under nohup (SIGHUP ignored), the program must outlive its terminal: a signal
// ignored at start stays ignored, while the others are caught, and given back as found.
TEST(QtEndingTest, ASignalIgnoredAtStartStaysIgnored) {
    // A null new action only reads the current disposition, leaving it as it is.
    const auto handlerOf = [](int number) {
        struct sigaction current {};
        ::sigaction(number, nullptr, &current);
        return current.sa_handler;
    };
    // Ignoring SIGHUP here stands for a start under nohup; the disposition found before is kept
    // and put back at the end for the tests that follow.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    {
        // The inner scope makes QtEnding's destructor run before the checks after it.
        QtEnding ending;
        ending.WhenAskedToEnd([] {});
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(handlerOf(SIGTERM), SIG_IGN);
        // Neither ignored nor default means WhenAskedToEnd installed a handler for SIGTERM.
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL) << "caught";
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN) << "still ignored once the platform has gone";
    // SIGTERM is expected back at its default, as it was found when this test began.
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    ::sigaction(SIGHUP, &previous, nullptr);
}

} // namespace
} // namespace vok::ui
