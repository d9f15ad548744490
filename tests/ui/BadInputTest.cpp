// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <optional>
#include <tuple>

namespace vok::ui::testing {
namespace {

// A text no box should choke on, and what the integer conversion and the time reading make
// of it.
struct BadText {
    const char* Name;
    QString Text;
    std::optional<std::int32_t> Integer; // the integer it reads as, if any
    const char* Clock;                   // that integer as hours and minutes
    bool IsTime;                         // reads as a time of day (the only one is 07:00)
};

void PrintTo(const BadText& bad, std::ostream* out) {
    *out << bad.Name;
}

// All 128 code points from U+0080 to U+00FF. Each is one Latin-1 character, so Bytes writes each
// as a single byte.
QString HighBytes() {
    QString text;
    for (int code = 0x80; code <= 0xFF; ++code) {
        text += QChar(code);
    }
    return text;
}

// Integers are read in the 32-bit range, and a '$' prefix reads as hex. Clock gives the minutes as
// h:mm: 2147483647 = 35791394 × 60 + 7 gives 35791394:07. The minimum gives -35791394:-8, where
// the minutes keep the sign and take no padding.
const std::vector<BadText> BadTexts = {
    {"Empty", "", std::nullopt, "", false},
    {"Blanks", "   ", std::nullopt, "", false},
    {"Plus", "+", std::nullopt, "", false},
    {"Minus", "-", std::nullopt, "", false},
    {"Dollar", "$", std::nullopt, "", false},
    {"Max", "2147483647", INT32_MAX, "35791394:07", false},
    {"PastMax", "2147483648", std::nullopt, "", false},
    {"Min", "-2147483648", INT32_MIN, "-35791394:-8", false},
    {"PastMin", "-2147483649", std::nullopt, "", false},
    {"HexMax", "$7FFFFFFF", INT32_MAX, "35791394:07", false},
    {"HexPastMax", "$80000000", std::nullopt, "", false},
    {"ThousandDigits", QString(1000, '9'), std::nullopt, "", false},
    // Leading blanks are skipped by both readings.
    {"ThousandPadded", QString(999, ' ') + "7", 7, "0:07", true},
    {"HighBytes", HighBytes(), std::nullopt, "", false},
};

// A single-line box refuses a control character (ControlCharacterTest); a memo takes it.
const BadText Control = {"Control", QString(QChar(1)), std::nullopt, "", false};

// The ten text boxes the bad texts are pasted into, across the main window, the dialog and the two
// memo windows.
enum class Box {
    StartDisp,
    TimeNow,
    Elapsed,
    VoksLeftDisp,
    VoksLeftAfter,
    Dte,
    Duration,
    StartTime,
    LogMemo,
    HelpMemo
};

// Used for printed parameters and for the generated test names.
const char* NameOf(Box box) {
    switch (box) {
    case Box::StartDisp:
        return "StartDisp";
    case Box::TimeNow:
        return "TimeNow";
    case Box::Elapsed:
        return "Elapsed";
    case Box::VoksLeftDisp:
        return "VoksLeftDisp";
    case Box::VoksLeftAfter:
        return "VoksLeftAfter";
    case Box::Dte:
        return "Dte";
    case Box::Duration:
        return "Duration";
    case Box::StartTime:
        return "StartTime";
    case Box::LogMemo:
        return "LogMemo";
    case Box::HelpMemo:
        return "HelpMemo";
    }
    return "";
}

void PrintTo(Box box, std::ostream* out) {
    *out << NameOf(box);
}

// Exact text that platform.Errors receives when a box's text does not convert to an integer.
QString IntegerError(const QString& text) {
    return "'" + text + "' is not a valid integer value.";
}

// Exact text that platform.Errors receives when a box's text does not read as a time.
QString TimeError(const QString& text) {
    return "'" + text + "' is not a valid time.";
}

// The Latin-1 bytes that the log file holds for a text; the comparisons with ReadBytes rely on
// them.
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

const QString DateError = "Error in date: Date must be in format dd/mm/yy";
const QString DurationError = "Error in Duration";
const QString StartError = "Error in Start Time: Time must be in format hh:mm:ss";
const QString Overflow = "Arithmetic overflow.";
// A Daytime call of 10 minutes on Monday 14/12/26 at 10:00, as the dialog logs it.
const QString GoodEntry = "20    Mon   14/12/26   10:00          10";

// The program on Tuesday 15/12/26 at 10:40 with 20 units logged, and a user's ways of
// typing into its boxes.
class BadInputFixture : public FormsFixture {
protected:
    // logBefore_ is taken before the program starts, so each test compares the log with the file
    // exactly as written, holding one 20-unit entry. The start must show no message.
    void SetUp() override {
        WriteLogWithUnits({20});
        logBefore_ = Log();
        StartProgram();
        ASSERT_TRUE(platform.Messages.empty());
    }

    std::string Log() { return ReadBytes("voklog.txt"); }

    // Replaces a box's whole text as the user does: select all, then paste or delete.
    template <class Edit> static void Paste(Edit* box, const QString& text) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else {
            // This overwrites the system clipboard.
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
    }
    // An ASSERT here returns only from this helper, and the calling test carries on after the
    // failure is recorded.
    static void PasteLine(QLineEdit* box, const QString& text) {
        Paste(box, text);
        ASSERT_EQ(box->text(), text) << "the paste reached the box";
    }

    // With 20 units logged, the Voks left is 600 − 20 = 580 when the call starts.
    void StartCall() {
        Form1().Start->click();
        ASSERT_TRUE(Form1().Timer1->isActive());
        ASSERT_EQ(Form1().VoksLeftAfter->text(), "580");
    }
    // Stops the call and answers the offer; returns the entry offered.
    QString StopCall(DialogAnswer answer) {
        // Messages are counted before Stop, so the one new message is the offer. The entry is what
        // follows ConfirmText's fixed text, which is cut off by the length of ConfirmText("").
        const std::size_t offered = platform.Messages.size();
        platform.Answers = {answer};
        Form1().StopButton->click();
        EXPECT_FALSE(Form1().Timer1->isActive());
        EXPECT_TRUE(Form1().Start->isEnabled());
        if (platform.Messages.size() != offered + 1) {
            ADD_FAILURE() << "no single offer at Stop";
            return {};
        }
        const QString text = platform.Messages.back().Text;
        return text.mid(ConfirmText("").size());
    }

    // Types into a field of the dialog and leaves it with Tab for the next control.
    void Enter(QLineEdit* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        PasteLine(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), field) << "Tab left the field";
    }
    // The fields are filled in tab order, and each is left before the next is entered.
    void Fill(const QString& date, const QString& duration, const QString& start) {
        Enter(Form3().Dte, date);
        Enter(Form3().Duration, duration);
        Enter(Form3().StartTime, start);
    }
    // Offers the good call once more, in a fresh opening, and logs it.
    void AddGoodCall() {
        AddUnlogged([this] {
            Fill("14/12/26", "10", "10:00");
            platform.Answers = {DialogAnswer::Yes};
            Form3().OK->click();
        });
    }
    // 580 less GoodEntry's 20 units leaves 560.
    void ExpectGoodCallLogged() {
        EXPECT_FALSE(Form3().isVisible());
        EXPECT_EQ(Log(), logBefore_ + Bytes(GoodEntry) + "\r\n");
        EXPECT_EQ(Form1().VoksLeftDisp->text(), "560");
        EXPECT_EQ(Form1().VoksLeftAfter->text(), "560");
    }

    // Types a last line into the memo, after the lines loaded from the log.
    void AddMemoLine(const QString& text) {
        QPlainTextEdit* memo = Form2().Memo1;
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    }

    std::string logBefore_;
};

// Every edit box given every bad text.
class BadInputTest : public BadInputFixture,
                     public ::testing::WithParamInterface<std::tuple<Box, BadText>> {
protected:
    // One routine per kind of box; the test body picks one by its Box parameter.
    void VoksLeftDispIsReadAtEveryTick(const BadText& bad);
    void StartDispGoesIntoTheEntry(const BadText& bad);
    void ClockFieldIsRewrittenByTheTick(QLineEdit* box, const BadText& bad);
    void DteIsCheckedAtOk(const BadText& bad);
    void DurationIsReadOnLeavingAndAtOk(const BadText& bad);
    void StartTimeIsReadOnLeavingAndAtOk(const BadText& bad);
    void LogMemoIsSavedAndTallied(const BadText& bad);
    void HelpMemoIsNeverRead(const BadText& bad);
};

void BadInputTest::VoksLeftDispIsReadAtEveryTick(const BadText& bad) {
    StartCall();
    // The bad text replaces the figure that the tick reads as Voks left at the start of the
    // running call.
    PasteLine(Form1().VoksLeftDisp, bad.Text);
    Tick();
    // A readable figure comes straight back as Voks left, because nothing is used within the same
    // second. Below 10 it beeps once and adds "!!!" to the title; of the integer cases, only the
    // minimum does this.
    if (bad.Integer) {
        EXPECT_TRUE(platform.Errors.empty());
        EXPECT_EQ(Form1().VoksLeftAfter->text(), QString::number(*bad.Integer));
        EXPECT_EQ(Form1().Label11->text(), bad.Clock);
        const bool warned = *bad.Integer < 10;
        EXPECT_EQ(platform.Beeps, warned ? 1 : 0);
        const QString warning = warned ? "!!!" : "";
        EXPECT_EQ(Form1().windowTitle(), " " + QString(bad.Clock) + " : Vok Timer" + warning);
    } else {
        EXPECT_EQ(platform.Errors, std::vector<QString>({IntegerError(bad.Text)}));
        EXPECT_EQ(platform.ErrorCaptions, std::vector<QString>({" 9:40 : Vok Timer"}));
        EXPECT_EQ(Form1().VoksLeftAfter->text(), "580") << "the steps after it are skipped";
    }
    EXPECT_TRUE(Form1().Timer1->isActive());

    // A good figure counts from the next tick on.
    PasteLine(Form1().VoksLeftDisp, "100");
    // One second later, a fresh 100 becomes 98, since a call one second in already costs 2 units.
    platform.Advance(1000);
    Tick();
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "98");
    // Declining the offer leaves the log as it was.
    StopCall(DialogAnswer::No);
    EXPECT_EQ(Log(), logBefore_);
}

void BadInputTest::StartDispGoesIntoTheEntry(const BadText& bad) {
    StartCall();
    PasteLine(Form1().StartDisp, bad.Text);
    // The start time box's text goes into the entry unchecked. A call stopped at once has used 0
    // units over 00:00:00.
    const QString entry = "0     Tue   15/12/26   " + bad.Text + "   00:00:00";
    EXPECT_EQ(StopCall(DialogAnswer::Yes), entry);
    EXPECT_EQ(Log(), logBefore_ + Bytes(entry) + "\r\n") << "written as shown";
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "580");

    // A new call writes the current time into StartDisp, over the pasted text.
    Form1().Start->click();
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_EQ(Form1().StartDisp->text(), "10:40:00");
}

// Serves the three boxes the tick rewrites. After one second, 580 − 2 = 578 comes from
// VoksLeftDisp, not from any pasted text.
void BadInputTest::ClockFieldIsRewrittenByTheTick(QLineEdit* box, const BadText& bad) {
    StartCall();
    PasteLine(box, bad.Text);
    platform.Advance(1000);
    Tick();
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_EQ(Form1().TimeNow->text(), "10:40:01");
    EXPECT_EQ(Form1().Elapsed->text(), "00:00:01");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "578");
    EXPECT_EQ(StopCall(DialogAnswer::No), "2     Tue   15/12/26   10:40:00   00:00:01");
    EXPECT_EQ(Log(), logBefore_);
}

// The date is checked only at OK. Until then the day label stays empty, and the dialog stays open
// with the bad text kept.
void BadInputTest::DteIsCheckedAtOk(const BadText& bad) {
    AddUnlogged([this, &bad] {
        Fill(bad.Text, "10", "10:00");
        EXPECT_TRUE(Form3().DayofWeek->text().isEmpty()) << "no date";
        Form3().OK->click();
        EXPECT_EQ(platform.MessageTexts(), QStringList({DateError}));
        ASSERT_TRUE(Form3().isVisible()) << "left open to be corrected";
        EXPECT_EQ(Form3().Dte->text(), bad.Text);

        Enter(Form3().Dte, "14/12/26");
        EXPECT_EQ(Form3().DayofWeek->text(), "Mon");
        platform.Answers = {DialogAnswer::Yes};
        Form3().OK->click();
    });
    EXPECT_TRUE(platform.Errors.empty());
    ExpectGoodCallLogged();
}

void BadInputTest::DurationIsReadOnLeavingAndAtOk(const BadText& bad) {
    bool stillOpen = false;
    AddUnlogged([this, &bad, &stillOpen] {
        // On another day than today, leaving the duration does not fill in the start time.
        Fill("14/12/26", bad.Text, "10:00");
        // On another day than today leaving the duration only reads it.
        const std::vector<QString> leaving =
            bad.Integer ? std::vector<QString>() : std::vector<QString>({IntegerError(bad.Text)});
        EXPECT_EQ(platform.Errors, leaving);
        EXPECT_TRUE(Form3().DayTime->isChecked());
        EXPECT_EQ(Form3().StartTime->text(), "10:00");

        // The answer is No, so any offer made for a readable duration is declined and the dialog
        // closes.
        platform.Answers = {DialogAnswer::No};
        Form3().OK->click();
        // An unreadable or non-positive duration gets the duration warning, with no second
        // conversion error. Above INT32_MAX / 2 = 1073741823, doubling overflows: there is no
        // offer, only Overflow. Otherwise the offer shows twice the minutes and the duration as
        // typed, padding included.
        if (!bad.Integer || *bad.Integer <= 0) {
            EXPECT_EQ(platform.MessageTexts(), QStringList({DurationError}));
            EXPECT_EQ(platform.Errors, leaving);
        } else if (*bad.Integer > INT32_MAX / 2) {
            // Twice the minutes, for Daytime, is past the 32-bit range.
            EXPECT_TRUE(platform.Messages.empty());
            std::vector<QString> errors = leaving;
            errors.push_back(Overflow);
            EXPECT_EQ(platform.Errors, errors);
        } else {
            const QString entry = QString::number(2 * *bad.Integer) + "    Mon   14/12/26   10:00" +
                                  "          " + bad.Text;
            EXPECT_EQ(platform.MessageTexts(), QStringList({ConfirmText(entry)}));
        }
        // The dialog stays open after a warning or an overflow, which are corrected here. A
        // declined offer closes it, and the good call is then added in a new opening.
        stillOpen = Form3().isVisible();
        if (stillOpen) {
            EXPECT_EQ(Form3().Duration->text(), bad.Text);
            Enter(Form3().Duration, "10");
            platform.Answers = {DialogAnswer::Yes};
            Form3().OK->click();
        }
    });
    if (!stillOpen) {
        EXPECT_EQ(Log(), logBefore_) << "an entry declined is not written";
        AddGoodCall();
    }
    ExpectGoodCallLogged();
}

void BadInputTest::StartTimeIsReadOnLeavingAndAtOk(const BadText& bad) {
    AddUnlogged([this, &bad] {
        // Only ThousandPadded reads as a time, 07:00, which is Evening. Its blanks still fail the
        // format check at OK.
        Fill("14/12/26", "10", bad.Text);
        const std::vector<QString> leaving =
            bad.IsTime ? std::vector<QString>() : std::vector<QString>({TimeError(bad.Text)});
        EXPECT_EQ(platform.Errors, leaving);
        EXPECT_TRUE(Form3().Evening->isChecked()) << "before 08:00, or no time at all";
        EXPECT_FALSE(Form3().DayTime->isChecked());
        Form3().OK->click();
        EXPECT_EQ(platform.MessageTexts(), QStringList({StartError}));
        ASSERT_TRUE(Form3().isVisible()) << "left open to be corrected";
        EXPECT_EQ(Form3().StartTime->text(), bad.Text);

        Enter(Form3().StartTime, "10:00");
        EXPECT_TRUE(Form3().DayTime->isChecked());
        platform.Answers = {DialogAnswer::Yes};
        Form3().OK->click();
        // Correcting the start time adds no conversion error to the ones raised on leaving.
        EXPECT_EQ(platform.Errors, leaving);
    });
    ExpectGoodCallLogged();
}

void BadInputTest::LogMemoIsSavedAndTallied(const BadText& bad) {
    const QString line = bad.Text + " units";
    // Button1 closes without saving; Button2 saves and closes.
    ViewLog([this, &line] {
        AddMemoLine(line);
        EXPECT_TRUE(Form2().Button2->isEnabled());
        Form2().Button1->click();
    });
    EXPECT_EQ(Log(), logBefore_) << "changes ignored";
    EXPECT_TRUE(platform.Errors.empty());

    ViewLog([this, &line] {
        AddMemoLine(line);
        Form2().Button2->click();
        EXPECT_FALSE(Form2().isVisible());
    });
    // Written exactly as typed, with no line break added.
    EXPECT_EQ(Log(), logBefore_ + Bytes(line)) << "saved as typed";
    // The tally reads the new line's first word: the text, unless it starts with a blank.
    const bool noFirstWord = bad.Text.isEmpty() || bad.Text.startsWith(' ');
    // Voks left is 580 less the value, worked out in 64 bits to tell whether the 32-bit result
    // overflows. The minimum gives 580 + 2147483648, which is past INT32_MAX, so Overflow. The
    // maximum gives −2147483067, which fits.
    const std::int64_t left = bad.Integer ? 580 - std::int64_t{*bad.Integer} : 0;
    if (noFirstWord) {
        EXPECT_TRUE(platform.Errors.empty());
        EXPECT_EQ(Form1().VoksLeftDisp->text(), "580");
        EXPECT_EQ(Form1().VoksLeftAfter->text(), "580");
    } else if (bad.Integer && left >= INT32_MIN && left <= INT32_MAX) {
        EXPECT_TRUE(platform.Errors.empty());
        EXPECT_EQ(Form1().VoksLeftDisp->text(), QString::number(left));
        EXPECT_EQ(Form1().VoksLeftAfter->text(), QString::number(left));
    } else {
        // An unreadable first word gives an integer error, and the figures from before stay.
        const QString error = bad.Integer ? Overflow : IntegerError(bad.Text);
        EXPECT_EQ(platform.Errors, std::vector<QString>({error}));
        EXPECT_EQ(Form1().VoksLeftDisp->text(), "580") << "the last figures stay";
    }

    // The log can be mended in the window and is counted again.
    ViewLog([this] {
        // The memo's "\n" line break is saved as "\r\n". The single 5-unit line leaves 600 − 5 =
        // 595.
        Paste(Form2().Memo1, QString::fromStdString(Header) + "\n5 call");
        Form2().Button2->click();
    });
    EXPECT_EQ(Log(), Header + "\r\n5 call");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "595");
}

void BadInputTest::HelpMemoIsNeverRead(const BadText& bad) {
    // The text shown in place of the read-me in this fixture.
    const QString sorry = "Sorry - Readme.txt file not available";
    Form1().Help->trigger();
    ASSERT_TRUE(Form4().isVisible());
    EXPECT_EQ(Form4().Memo1->toPlainText(), sorry);
    Paste(Form4().Memo1, bad.Text);
    // The pasted text is expected as the memo's first block.
    EXPECT_EQ(Form4().Memo1->document()->firstBlock().text(), bad.Text);
    Form4().Button1->click();
    EXPECT_FALSE(Form4().isVisible());
    Form1().Help->trigger();
    // Reopening the window replaces any edit with the same text, so the memo's contents are never
    // used.
    EXPECT_EQ(Form4().Memo1->toPlainText(), sorry) << "replaced when the window opens";
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_TRUE(platform.Errors.empty());
    // Reset still gives 580, because the log was not touched.
    Form1().ResetButton->click();
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "580");
    EXPECT_EQ(Log(), logBefore_);
}

TEST_P(BadInputTest, IsReportedAndTheProgramCarriesOn) {
    const auto& [box, bad] = GetParam();
    switch (box) {
    case Box::VoksLeftDisp:
        VoksLeftDispIsReadAtEveryTick(bad);
        break;
    case Box::StartDisp:
        StartDispGoesIntoTheEntry(bad);
        break;
    case Box::TimeNow:
        ClockFieldIsRewrittenByTheTick(Form1().TimeNow, bad);
        break;
    case Box::Elapsed:
        ClockFieldIsRewrittenByTheTick(Form1().Elapsed, bad);
        break;
    case Box::VoksLeftAfter:
        ClockFieldIsRewrittenByTheTick(Form1().VoksLeftAfter, bad);
        break;
    case Box::Dte:
        DteIsCheckedAtOk(bad);
        break;
    case Box::Duration:
        DurationIsReadOnLeavingAndAtOk(bad);
        break;
    case Box::StartTime:
        StartTimeIsReadOnLeavingAndAtOk(bad);
        break;
    case Box::LogMemo:
        LogMemoIsSavedAndTallied(bad);
        break;
    case Box::HelpMemo:
        HelpMemoIsNeverRead(bad);
        break;
    }
}

// Builds test names such as "Dte_PastMax" from the box and the bad text.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Box, BadText>>& tested) {
    return std::string(NameOf(std::get<0>(tested.param))) + "_" + std::get<1>(tested.param).Name;
}

// Every box against each of the 14 bad texts, giving 140 cases.
INSTANTIATE_TEST_SUITE_P(EveryBox, BadInputTest,
                         ::testing::Combine(::testing::Values(Box::StartDisp, Box::TimeNow,
                                                              Box::Elapsed, Box::VoksLeftDisp,
                                                              Box::VoksLeftAfter, Box::Dte,
                                                              Box::Duration, Box::StartTime,
                                                              Box::LogMemo, Box::HelpMemo),
                                            ::testing::ValuesIn(BadTexts)),
                         CaseName);
// The control character goes only to the two memos.
INSTANTIATE_TEST_SUITE_P(Memos, BadInputTest,
                         ::testing::Combine(::testing::Values(Box::LogMemo, Box::HelpMemo),
                                            ::testing::Values(Control)),
                         CaseName);

struct TodayCase {
    const char* Name;
    QString Duration;
    const char* Start; // now less the minutes, as a time of day
};

void PrintTo(const TodayCase& today, std::ostream* out) {
    *out << today.Name;
}

class DurationOnTodayTest : public BadInputFixture,
                            public ::testing::WithParamInterface<TodayCase> {};

// On today's date any 32-bit duration works the start time back from now, across any number
// of days; the band follows that time on a Tuesday.
TEST_P(DurationOnTodayTest, WorksTheStartTimeBack) {
    const TodayCase& today = GetParam();
    AddUnlogged([this, &today] {
        EXPECT_EQ(Form3().Dte->text(), "15/12/26");
        // Tab from the date carries the focus into the duration, as a user moving through the
        // fields would.
        Form3().Dte->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Form3().Dte, Qt::Key_Tab);
        Enter(Form3().Duration, today.Duration);
        // The clock is 10:40. 7 minutes back gives 10:33. 2147483647 minutes is 127 more than a
        // whole number of days, giving 8:33. −2147483648 minutes goes 128 minutes forward, giving
        // 12:48.
        EXPECT_EQ(Form3().StartTime->text(), today.Start);
        EXPECT_TRUE(Form3().DayTime->isChecked());
        Form3().Cancel->click();
    });
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_EQ(Log(), logBefore_);
}

// The test names come from each case's Name field.
INSTANTIATE_TEST_SUITE_P(Durations, DurationOnTodayTest,
                         ::testing::Values(TodayCase{"Max", "2147483647", "08:33"},
                                           TodayCase{"Min", "-2147483648", "12:48"},
                                           TodayCase{"HexMax", "$7FFFFFFF", "08:33"},
                                           TodayCase{"Padded", QString(999, ' ') + "7", "10:33"}),
                         [](const auto& tested) { return std::string(tested.param.Name); });

} // namespace
} // namespace vok::ui::testing
