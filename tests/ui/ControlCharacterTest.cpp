// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A single-line box's text may end up in a log line, where a CR or LF would split it and byte
// 26 would end the log's text. No control character gets into one, however it comes.

namespace vok::ui::testing {
namespace {

// Dte, Duration and StartTime must stay the last three values, because InDialog tells dialog boxes
// from main-window boxes by comparing against Dte.
enum class Field {
    StartDisp,
    TimeNow,
    Elapsed,
    VoksLeftDisp,
    VoksLeftAfter,
    Dte,
    Duration,
    StartTime
};

struct FieldCase {
    const char* Name;
    Field Which;
};

// Lets a failing case be reported by its name instead of by the bytes of the struct.
void PrintTo(const FieldCase& field, std::ostream* out) {
    *out << field.Name;
}

// Each box is first given this text, and every later check expects the box to still hold exactly
// it.
const QString Good = "10:00";
const QString LineBreakAndMore = "\r\n999 x";
// Each entry is sent as a paste, as a key's text and as an input-method commit. Failure messages
// print only its first character's code, so LineBreakAndMore reports as 13.
const QString Controls[] = {"\r",
                            "\n",
                            "\t",
                            QString(QChar(0)),
                            QString(QChar(26)),
                            QString(QChar(31)),
                            QString(QChar(127)),
                            LineBreakAndMore};

class ControlCharacterFixture : public FormsFixture {
protected:
    // The log holds 20 units used, and its bytes are kept before the program starts so the test
    // can later prove nothing was appended.
    void SetUp() override {
        WriteLogWithUnits({20});
        logBefore_ = ReadBytes("voklog.txt");
        StartProgram();
    }
    // Pastes at the end of the box's text, through the real clipboard.
    static void PasteAtEnd(QLineEdit& box, const QString& text) {
        // Moves the cursor to the end without selecting, so the paste appends to the text instead
        // of replacing it.
        box.end(false);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    }

    std::string logBefore_;
};

class ControlCharacterTest : public ControlCharacterFixture,
                             public ::testing::WithParamInterface<FieldCase> {
protected:
    // Called from inside tryEveryWay, so a dialog box is fetched while AddUnlogged has the dialog
    // open.
    QLineEdit& Box() {
        switch (GetParam().Which) {
        case Field::StartDisp:
            return *Form1().StartDisp;
        case Field::TimeNow:
            return *Form1().TimeNow;
        case Field::Elapsed:
            return *Form1().Elapsed;
        case Field::VoksLeftDisp:
            return *Form1().VoksLeftDisp;
        case Field::VoksLeftAfter:
            return *Form1().VoksLeftAfter;
        case Field::Dte:
            return *Form3().Dte;
        case Field::Duration:
            return *Form3().Duration;
        case Field::StartTime:
            return *Form3().StartTime;
        }
        // Reached only for a value outside the enum.
        return *Form1().StartDisp;
    }
    bool InDialog() const { return GetParam().Which >= Field::Dte; }
};

TEST_P(ControlCharacterTest, IsRefusedTypedPastedOrFromAnInputMethod) {
    // Selecting all before typing leaves the box holding Good alone, whatever it held before.
    const auto tryEveryWay = [this] {
        QLineEdit& box = Box();
        box.setFocus(Qt::MouseFocusReason);
        box.selectAll();
        QTest::keyClicks(&box, Good);
        ASSERT_EQ(box.text(), Good) << "typed text goes in";
        for (const QString& control : Controls) {
            PasteAtEnd(box, control);
            EXPECT_EQ(box.text(), Good) << "pasted " << int{control[0].unicode()};
            // Key_unknown with the control as its text delivers the character as typed input with
            // no key binding behind it.
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, control, Qt::NoModifier);
            EXPECT_EQ(box.text(), Good) << "typed " << int{control[0].unicode()};
            // An input-method commit inserts text by a path that key events do not take.
            QInputMethodEvent commit;
            commit.setCommitString(control);
            QApplication::sendEvent(&box, &commit);
            EXPECT_EQ(box.text(), Good) << "from an input method " << int{control[0].unicode()};
        }
        // A paste over the whole text is refused whole.
        box.selectAll();
        // With the whole text selected, the paste would replace it. It is refused entirely, so the
        // box keeps Good rather than gaining a text with the line break dropped.
        QApplication::clipboard()->setText(Good + LineBreakAndMore);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), Good);
        // A plain paste still goes in, which shows the refusals above came from the control
        // characters and not from pasting doing nothing.
        PasteAtEnd(box, " ok");
        EXPECT_EQ(box.text(), Good + " ok") << "a plain paste goes in";
    };
    // Dialog boxes are tried and then cancelled, so the dialog writes no entry. Main-window boxes
    // are tried after Start.
    if (InDialog()) {
        AddUnlogged([&] {
            tryEveryWay();
            Form3().Cancel->click();
        });
    } else {
        Form1().Start->click();
        tryEveryWay();
    }
    // Neither path may reach the log: Cancel writes nothing, and the call is never stopped.
    EXPECT_EQ(ReadBytes("voklog.txt"), logBefore_);
}

// One instance per single-line box, with each instance named after its FieldCase.
INSTANTIATE_TEST_SUITE_P(EverySingleLineBox, ControlCharacterTest,
                         ::testing::Values(FieldCase{"StartDisp", Field::StartDisp},
                                           FieldCase{"TimeNow", Field::TimeNow},
                                           FieldCase{"Elapsed", Field::Elapsed},
                                           FieldCase{"VoksLeftDisp", Field::VoksLeftDisp},
                                           FieldCase{"VoksLeftAfter", Field::VoksLeftAfter},
                                           FieldCase{"Dte", Field::Dte},
                                           FieldCase{"Duration", Field::Duration},
                                           FieldCase{"StartTime", Field::StartTime}),
                         [](const auto& tested) { return std::string(tested.param.Name); });

using ControlCharacterEntryTest = ControlCharacterFixture;

// A start time pasted with a line break and a second line logs one entry, never two.
TEST_F(ControlCharacterEntryTest, APastedLineBreakInTheDialogLogsOneLine) {
    // setText bypasses the paste check, so StartTime holds exactly 10:00 before the line-break
    // paste is refused.
    AddUnlogged([this] {
        Form3().Duration->setText("10");
        Form3().StartTime->setText(Good);
        PasteAtEnd(*Form3().StartTime, LineBreakAndMore);
        platform.Answers = {DialogAnswer::Yes};
        Form3().OK->click();
    });
    // The band stays Evening: the fields were never left for another.
    EXPECT_EQ(ReadBytes("voklog.txt"), logBefore_ + "10    Tue   15/12/26   10:00          10\r\n");
    // 600 units less 20 already logged and 10 for this entry leaves 570.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
}

TEST_F(ControlCharacterEntryTest, APastedLineBreakInTheStartTimeOfACallLogsOneLine) {
    // The paste into StartDisp is refused, so the entry keeps the call's own start time of
    // 10:40:00.
    Form1().Start->click();
    PasteAtEnd(*Form1().StartDisp, LineBreakAndMore);
    platform.Advance(30000);
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"),
              logBefore_ + "2     Tue   15/12/26   10:40:00   00:00:30\r\n");
    // A 30-second call logs 2 units: 600 − 20 − 2 = 578.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "578");
}

// The last guard: a text the program itself put in a box is checked where the line is
// appended, and a line with a control character is refused with nothing written.
TEST_F(ControlCharacterEntryTest, AnEntryWithAControlCharacterIsRefusedWhereItIsAppended) {
    AddUnlogged([this] {
        Form3().Duration->setText("10");
        // Text set by the program goes in with its line break, as the ASSERT confirms. Only the
        // check where the line is appended can stop it.
        Form3().StartTime->setText(Good + LineBreakAndMore);
        ASSERT_EQ(Form3().StartTime->text(), Good + LineBreakAndMore);
        platform.Answers = {DialogAnswer::Yes};
        Form3().OK->click();
        EXPECT_TRUE(Form3().isVisible()) << "left open to be corrected";
        Form3().Cancel->click();
    });
    // The confirmation shows the line with its raw CR LF before the append refuses it.
    EXPECT_EQ(platform.MessageTexts(),
              QStringList({ConfirmText("10    Tue   15/12/26   10:00\r\n999 x          10")}));
    EXPECT_EQ(platform.Errors,
              std::vector<QString>({"The entry holds a control character and was not written."}));
    EXPECT_EQ(ReadBytes("voklog.txt"), logBefore_);
}

} // namespace
} // namespace vok::ui::testing
