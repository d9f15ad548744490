// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>
#include <functional>

namespace vok::ui::testing {
namespace {

class CallLogWindowTest : public FormsFixture {
protected:
    QString MemoText() { return Form2().Memo1->toPlainText(); }
    void Type(const QString& text) {
        Form2().Memo1->moveCursor(QTextCursor::End);
        Form2().Memo1->insertPlainText(text);
    }
};

const std::string LogWithBlanks = Header + "\r\n\r\n5 first\r\n\r\n7 second\r\n";

TEST_F(CallLogWindowTest, ShowsTheLogWithoutEmptyLinesAndSavingDisabled) {
    WriteBytes("voklog.txt", LogWithBlanks);
    StartProgram();
    ViewLog([this] {
        EXPECT_EQ(MemoText(), QString::fromStdString(Header) + "\n5 first\n7 second\n");
        EXPECT_FALSE(Form2().Button2->isEnabled());
        EXPECT_EQ(Form2().windowTitle(), "Call Log");
        Form2().Button1->click();
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), LogWithBlanks) << "ignoring changes writes nothing";
}

TEST_F(CallLogWindowTest, TheLogsColumnsLineUp) {
    WriteLogWithUnits({20});
    StartProgram();
    ViewLog([this] {
        ExpectColumnsLineUp(*Form2().Memo1, *Form2().Button1);
        Form2().Button1->click();
    });
}

// Opened after a count that stopped at a bad line, the window puts the cursor on that line and
// selects it, for the user to mend; the empty lines the memo leaves out and a lone LF, which
// ends no line in the file, do not move it. A good count leaves no line to show.
TEST_F(CallLogWindowTest, OpensOnTheLineTheCountStoppedAt) {
    WriteBytes("voklog.txt",
               Header + "\r\n\r\n5 first\r\n\r\n6 lone\nfeed\r\noops x\r\n7 last\r\n");
    StartProgram();
    ASSERT_EQ(platform.Errors, std::vector<QString>{"'oops' is not a valid integer value."})
        << "the window's report keeps the text alone";
    ViewLog([this] {
        const QTextCursor cursor = Form2().Memo1->textCursor();
        EXPECT_EQ(cursor.selectedText(), "oops x");
        EXPECT_EQ(cursor.blockNumber(), 3);
        EXPECT_EQ(Form2().focusWidget(), Form2().Memo1);
        Form2().Memo1->insertPlainText("3 third"); // typed over the selection
        Form2().Button2->click();
    });
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n5 first\r\n6 lone\nfeed\r\n3 third\r\n7 last\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "579");
    ViewLog([this] {
        EXPECT_FALSE(Form2().Memo1->textCursor().hasSelection());
        EXPECT_EQ(Form2().Memo1->textCursor().position(), 0);
        Form2().Button1->click();
    });
}

TEST_F(CallLogWindowTest, SavingRewritesTheLogFromTheMemo) {
    WriteBytes("voklog.txt", LogWithBlanks);
    StartProgram();
    ViewLog([this] {
        Type("-30 refund\nhush");
        EXPECT_TRUE(Form2().Button2->isEnabled());
        Form2().Button2->click();
        EXPECT_FALSE(Form2().isVisible());
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n5 first\r\n7 second\r\n-30 refund\r\nhush");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "618");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "618");
    EXPECT_EQ(Form1().Label11->text(), "10:18");
    EXPECT_TRUE(Session().Hushed());
}

// A credit typed on the last line is saved as typed, without a line break; the entry the next
// Stop or the dialog logs begins a line of its own, and both count.
TEST_F(CallLogWindowTest, AnEntryLoggedAfterALastLineSavedWithoutABreakCounts) {
    const struct {
        const char* Name;
        std::function<void()> Log;
        std::string Entry;
        const char* VoksLeft;
    } cases[] = {
        {"Stop",
         [this] {
             Form1().Start->click();
             platform.Advance(65000);
             Form1().StopButton->click();
         },
         "4     Tue   15/12/26   10:40:00   00:01:05", "571"},
        {"the dialog",
         [this] {
             AddUnlogged([this] {
                 Form3().Duration->setText("15");
                 Form3().StartTime->setText("20:00");
                 Form3().OK->click();
             });
         },
         "15    Tue   15/12/26   20:00          15", "560"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteLogWithUnits({30});
        StartProgram();
        ViewLog([this] {
            Type("-5 refund");
            Form2().Button2->click();
        });
        const std::string saved =
            Header + "\r\n30     Mon   14/12/26   10:00:00   00:01:00\r\n-5 refund";
        ASSERT_EQ(ReadBytes("voklog.txt"), saved) << "saved as typed";
        c.Log();
        EXPECT_EQ(ReadBytes("voklog.txt"), saved + "\r\n" + c.Entry + "\r\n");
        EXPECT_EQ(Form1().VoksLeftDisp->text(), c.VoksLeft);
    }
}

TEST_F(CallLogWindowTest, AnUneditedLogSavesAsTheSameBytes) {
    std::string log = Header + "\r\n";
    log += "5 caf\xe9 \x80\xff\x01 tab\there\r\n";
    log += "7 lone\nfeed\r\n";
    WriteBytes("voklog.txt", log);
    StartProgram();
    ViewLog([this] {
        // Typing a character and deleting it again still counts as a change.
        QTest::keyClick(Form2().Memo1, Qt::Key_X);
        QTest::keyClick(Form2().Memo1, Qt::Key_Backspace);
        ASSERT_TRUE(Form2().Button2->isEnabled());
        Form2().Button2->click();
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), log);
}

TEST_F(CallLogWindowTest, ACharacterNoByteCanHoldIsSavedAsAQuestionMark) {
    WriteBytes("voklog.txt", Header + "\r\n");
    StartProgram();
    ViewLog([this] {
        Type(QString::fromUtf8("note \xe2\x82\xac and \xc3\xa9"));
        Form2().Button2->click();
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\nnote ? and \xe9");
}

TEST_F(CallLogWindowTest, AnEmptiedLogStaysEmpty) {
    WriteLogWithUnits({20});
    StartProgram();
    ViewLog([this] {
        Form2().Memo1->clear();
        Form2().Button2->click();
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), "");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
    EXPECT_TRUE(platform.Messages.empty()) << "no header is re-created";
}

// The window closes only through its two buttons and its title bar: Escape, in the memo or on
// the window, does nothing, and the edit stays to be saved or dropped.
TEST_F(CallLogWindowTest, EscapeDoesNothingAndTheTitleBarClosesWithoutSaving) {
    WriteLogWithUnits({20});
    const std::string log = ReadBytes("voklog.txt");
    StartProgram();
    ViewLog([this] {
        Type("-30 refund");
        QTest::keyClick(Form2().Memo1, Qt::Key_Escape);
        QTest::keyClick(&Form2(), Qt::Key_Escape);
        EXPECT_TRUE(Form2().isVisible());
        EXPECT_TRUE(MemoText().endsWith("-30 refund"));
        EXPECT_TRUE(Form2().Button2->isEnabled());
        Form2().close(); // the title bar's close button
        EXPECT_FALSE(Form2().isVisible());
    });
    EXPECT_EQ(ReadBytes("voklog.txt"), log);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "580");
}

TEST_F(CallLogWindowTest, ALinkedLogStaysALink) {
    std::filesystem::create_directory("data");
    WriteBytes("data/real.txt", Header + "\r\n");
    std::filesystem::create_symlink("data/real.txt", "voklog.txt");
    StartProgram();
    ViewLog([this] {
        Type("12 call");
        Form2().Button2->click();
    });
    EXPECT_TRUE(std::filesystem::is_symlink("voklog.txt"));
    EXPECT_EQ(ReadBytes("data/real.txt"), Header + "\r\n12 call");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "588");
}

// Another program in the same folder logs a call while the window is open. The save never
// replaces that log unasked: the Warning offers to save over it, to open it again, or to go
// back to the edit.
const std::string Loaded = Header + "\r\n5 first\r\n";
const std::string OtherCall = "4     Tue   15/12/26   10:40:00   00:01:05";
const QString ChangedLogWarning =
    "The log file has changed since it was opened: another program may have logged a call."
    "\r\n\r\nSave your text over it anyway?\r\n\r\nYes replaces the log, and what was written "
    "to it meanwhile is lost. No opens the log again as it is now, without your changes. "
    "Cancel goes back to your changes.";

TEST_F(CallLogWindowTest, ASaveOverALogChangedMeanwhileWarnsFirst) {
    const QString header = QString::fromStdString(Header);
    const struct {
        DialogAnswer Answer;
        bool Stays;       // the window stays open
        QString Memo;     // ... with this text
        bool SaveEnabled; // ... and saving enabled
        std::string Log;  // the log afterwards
    } cases[] = {
        {DialogAnswer::Cancel, true, header + "\n5 first\n-5 refund", true,
         Loaded + OtherCall + "\r\n"},
        {DialogAnswer::No, true, header + "\n5 first\n" + QString::fromStdString(OtherCall) + "\n",
         false, Loaded + OtherCall + "\r\n"},
        {DialogAnswer::Yes, false, {}, false, Header + "\r\n5 first\r\n-5 refund"},
    };
    WriteBytes("voklog.txt", Loaded);
    StartProgram();
    for (const auto& c : cases) {
        WriteBytes("voklog.txt", Loaded);
        platform.Messages.clear();
        ViewLog([&] {
            Type("-5 refund");
            AppendLogLine("voklog.txt", OtherCall);
            platform.Answers = {c.Answer};
            platform.WhileMessageShown = [](const ScriptedPlatform::Message&) {
                EXPECT_EQ(ReadBytes("voklog.txt"), Loaded + OtherCall + "\r\n")
                    << "nothing written before the answer";
            };
            Form2().Button2->click();
            platform.WhileMessageShown = nullptr;
            ASSERT_EQ(platform.MessageTexts(), QStringList({ChangedLogWarning}));
            EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Warning);
            EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesNoCancel);
            EXPECT_EQ(Form2().isVisible(), c.Stays);
            if (c.Stays) {
                EXPECT_EQ(MemoText(), c.Memo);
                EXPECT_EQ(Form2().Button2->isEnabled(), c.SaveEnabled);
                Form2().Button1->click();
            }
        });
        EXPECT_EQ(ReadBytes("voklog.txt"), c.Log);
        EXPECT_TRUE(platform.Errors.empty());
    }
}

// Opened again, the log is what the window holds: an edit saves over it without a word, the
// other program's call kept.
TEST_F(CallLogWindowTest, AfterOpeningTheLogAgainTheEditSavesOverIt) {
    WriteBytes("voklog.txt", Loaded);
    StartProgram();
    ViewLog([this] {
        Type("-5 refund");
        AppendLogLine("voklog.txt", OtherCall);
        platform.Answers = {DialogAnswer::No};
        Form2().Button2->click();
        Type("-5 refund");
        Form2().Button2->click();
        EXPECT_FALSE(Form2().isVisible());
    });
    EXPECT_EQ(platform.MessageTexts(), QStringList({ChangedLogWarning}));
    EXPECT_EQ(ReadBytes("voklog.txt"), Loaded + OtherCall + "\r\n-5 refund");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "596");
}

// Whatever follows byte 26 is part of what was loaded, however long: an edit of the text
// before it is saved without a warning.
TEST_F(CallLogWindowTest, ALogWithBytesAfterItsTextSavesWithoutAWarning) {
    WriteBytes("voklog.txt", Loaded + "\x1a" + std::string(70000, 'x'));
    StartProgram();
    ViewLog([this] {
        Type("-5 refund");
        Form2().Button2->click();
        EXPECT_FALSE(Form2().isVisible());
    });
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(ReadBytes("voklog.txt"), Loaded + "-5 refund");
}

} // namespace
} // namespace vok::ui::testing
