// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vok::ui::testing {
namespace {

// The dialog opened from the main window on Tuesday 15/12/26 at 10:40, with an empty log.
class AddUnloggedCallTest : public FormsFixture {
protected:
    // An empty log, so the file holds only its header and every tally starts from the full
    // allowance.
    void SetUp() override {
        WriteLogWithUnits({});
        StartProgram();
    }
    // Only the date is left here. The duration and start time are set without leaving them, so
    // callers call Leave themselves where the dialog's reaction to leaving a field matters.
    void Fill(const QString& date, const QString& duration, const QString& start) {
        Form3().Dte->setText(date);
        Leave(Form3().Dte);
        Form3().Duration->setText(duration);
        Form3().StartTime->setText(start);
    }
    // Moves the focus from the field to the OK button, as Tab or a click would.
    void Leave(QLineEdit* field) {
        // The dialog must be the active window for setFocus to move the focus and deliver focus
        // events.
        QApplication::setActiveWindow(&Form3());
        field->setFocus(Qt::TabFocusReason);
        // The focus goes into the field first, so that moving it to OK gives the field a Tab
        // focus-out, the kind the dialog counts as leaving.
        Form3().OK->setFocus(Qt::TabFocusReason);
    }
    std::string Log() { return ReadBytes("voklog.txt"); }
    // Exactly one of the two band buttons must be checked; the expectation flags both or neither
    // before the Evening state is returned.
    bool EveningChecked() {
        EXPECT_NE(Form3().Evening->isChecked(), Form3().DayTime->isChecked());
        return Form3().Evening->isChecked();
    }
};

TEST_F(AddUnloggedCallTest, OpensOnTodayWithEmptyFields) {
    AddUnlogged([this] {
        EXPECT_EQ(Form3().windowTitle(), "Add Unlogged Call");
        EXPECT_EQ(Form3().Dte->text(), "15/12/26");
        EXPECT_EQ(Form3().DayofWeek->text(), "Tue");
        EXPECT_TRUE(Form3().Duration->text().isEmpty());
        EXPECT_TRUE(Form3().StartTime->text().isEmpty());
        Form3().Cancel->click();
    });
    EXPECT_EQ(Log(), Header + "\r\n") << "Cancel writes nothing";
}

TEST_F(AddUnloggedCallTest, LogsAnEnteredCallAndRetallies) {
    AddUnlogged([this] {
        Fill("14/12/26", "15", "10:00");
        Leave(Form3().StartTime);
        EXPECT_FALSE(EveningChecked());
        Form3().OK->click();
        EXPECT_FALSE(Form3().isVisible());
    });
    // The entry holds units, day, date, start and duration in fixed columns. A 15-minute Daytime
    // call costs 2 units a minute, which gives 30.
    const std::string entry = "30    Mon   14/12/26   10:00          15";
    ASSERT_EQ(platform.Messages.size(), 1u);
    // The entry is offered once for confirmation before it is written.
    EXPECT_EQ(platform.Messages[0].Text, ConfirmText(QString::fromStdString(entry)));
    EXPECT_EQ(Log(), Header + "\r\n" + entry + "\r\n");
    EXPECT_EQ(entry.find("15"), 38u) << "the duration starts in column 39";
    // 600 less the 30 units logged leaves 570, which reads as 9:30 in hours and minutes.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "570");
    EXPECT_EQ(Form1().Label11->text(), "9:30");
}

TEST_F(AddUnloggedCallTest, ClosesAfterTheOfferWhateverTheAnswer) {
    // The offer is answered No: the dialog still closes, and the log keeps only its header.
    platform.Answers = {DialogAnswer::No};
    AddUnlogged([this] {
        Fill("14/12/26", "5", "20:00");
        Form3().OK->click();
        EXPECT_FALSE(Form3().isVisible());
    });
    EXPECT_EQ(Log(), Header + "\r\n");
}

struct FieldCase {
    const char* Date;
    const char* Duration;
    const char* Start;
    const char* Warning; // empty when the entry is offered
};

// Prints the three fields quoted, so that empty fields stay visible in a failing case's
// description.
void PrintTo(const FieldCase& field, std::ostream* out) {
    *out << '"' << field.Date << "\" \"" << field.Duration << "\" \"" << field.Start << '"';
}

class FieldCheckTest : public AddUnloggedCallTest,
                       public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldCheckTest, ChecksDateThenDurationThenStartTime) {
    const FieldCase& field = GetParam();
    AddUnlogged([this, &field] {
        Fill(field.Date, field.Duration, field.Start);
        Form3().OK->click();
        // A warning keeps the dialog open for correction, while an accepted entry closes it at the
        // offer. Either way, the date keeps the text as typed.
        EXPECT_EQ(Form3().isVisible(), *field.Warning != '\0') << "stays open to be corrected";
        EXPECT_EQ(Form3().Dte->text(), field.Date);
        Form3().Cancel->click();
    });
    // Each case gives exactly one message, either its warning or the confirmation offer.
    ASSERT_EQ(platform.Messages.size(), 1u);
    if (*field.Warning != '\0') {
        EXPECT_EQ(platform.Messages[0].Text, field.Warning);
        EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Warning);
        EXPECT_EQ(Log(), Header + "\r\n");
    } else {
        EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Confirm);
    }
}

const char* const DateError = "Error in date: Date must be in format dd/mm/yy";
const char* const DurationError = "Error in Duration";
const char* const StartError = "Error in Start Time: Time must be in format hh:mm:ss";

// The date is checked first, so all-empty fields give only the date error. The duration is checked
// next, then the start time. Two-digit years 00 and 99, 31/02 and a seconds part of 99 all pass.
// One-digit days, 9:30 without a leading zero, 24:00 and 12:60 are refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCheckTest,
    ::testing::Values(
        FieldCase{"15/12/26", "10", "10:00", ""}, FieldCase{"15/12/00", "10", "10:00", ""},
        FieldCase{"15/12/99", "10", "10:00", ""}, // every two-digit year
        FieldCase{"31/02/26", "10", "10:00", ""}, // no calendar check
        FieldCase{"1/1/01", "10", "10:00", DateError},
        FieldCase{"32/12/26", "10", "10:00", DateError},
        FieldCase{"15/13/26", "10", "10:00", DateError},
        FieldCase{"15-12-26", "10", "10:00", DateError},
        FieldCase{"15/12/2026", "10", "10:00", DateError}, FieldCase{"", "", "", DateError},
        FieldCase{"15/12/26", "0", "10:00", DurationError},
        FieldCase{"15/12/26", "-5", "10:00", DurationError},
        FieldCase{"15/12/26", "ten", "10:00", DurationError},
        FieldCase{"15/12/26", "10", "9:30", StartError},
        FieldCase{"15/12/26", "10", "24:00", StartError},
        FieldCase{"15/12/26", "10", "12:60", StartError},
        FieldCase{"15/12/26", "10", "", StartError}, FieldCase{"15/12/26", "10", "23:59", ""},
        FieldCase{"15/12/26", "10", "09:30:99", ""}));

// 31/02/26 passes the format check but names no day, so the day label and the entry's day column
// stay blank. A 10-minute Evening call logs 10 units.
TEST_F(AddUnloggedCallTest, ADateThatIsNoRealDateLeavesTheDayEmpty) {
    AddUnlogged([this] {
        Fill("31/02/26", "10", "20:00");
        EXPECT_TRUE(Form3().DayofWeek->text().isEmpty());
        Form3().OK->click();
    });
    EXPECT_EQ(Log(), Header + "\r\n10       31/02/26   20:00          10\r\n");
}

// On today's date, the clock's 10:40 less 15 minutes gives a start of 10:25, which is in the
// Daytime band.
TEST_F(AddUnloggedCallTest, LeavingDurationOnTodayFillsTheStartTime) {
    AddUnlogged([this] {
        Form3().Duration->setText("15");
        Leave(Form3().Duration);
        EXPECT_EQ(Form3().StartTime->text(), "10:25");
        EXPECT_FALSE(EveningChecked());

        // With another date the start time is left empty, even though the duration is left again.
        Form3().Dte->setText("14/12/26");
        Form3().StartTime->clear();
        Leave(Form3().Duration);
        EXPECT_TRUE(Form3().StartTime->text().isEmpty()) << "only for today's date";
        Form3().Cancel->click();
    });
}

TEST_F(AddUnloggedCallTest, ADurationReachingPastMidnightGivesYesterdaysTime) {
    // At 00:05, going back 15 minutes crosses midnight to 23:50, which is in the Evening band.
    SetClock({2026, 12, 15}, 0, 5);
    AddUnlogged([this] {
        Form3().Duration->setText("15");
        Leave(Form3().Duration);
        EXPECT_EQ(Form3().StartTime->text(), "23:50");
        EXPECT_TRUE(EveningChecked());
        Form3().Cancel->click();
    });
}

// DayTime is checked first, so the Evening check at the end shows that the unreadable start time
// moved the band.
TEST_F(AddUnloggedCallTest, LeavingFieldsWithBadTextReportsIt) {
    AddUnlogged([this] {
        Form3().DayTime->setChecked(true);
        Form3().Duration->setText("abc");
        Leave(Form3().Duration);
        Form3().StartTime->setText("");
        Leave(Form3().StartTime);
        Form3().Cancel->click();
    });
    EXPECT_EQ(platform.Errors, std::vector<QString>({"'abc' is not a valid integer value.",
                                                     "'' is not a valid time."}));
    // The empty start time leaves Evening checked, which overrides the earlier DayTime choice.
    EXPECT_TRUE(Form3().Evening->isChecked());
}

struct BandCase {
    const char* Date;
    const char* Start;
    bool Evening;
};

void PrintTo(const BandCase& band, std::ostream* out) {
    *out << band.Date << ' ' << band.Start;
}

class EnteredBandTest : public AddUnloggedCallTest,
                        public ::testing::WithParamInterface<BandCase> {};

TEST_P(EnteredBandTest, ChoosesTheBandFromStartTimeAndDay) {
    const BandCase& band = GetParam();
    AddUnlogged([this, &band] {
        Fill(band.Date, "10", band.Start);
        Leave(Form3().StartTime);
        EXPECT_EQ(EveningChecked(), band.Evening) << band.Date << " " << band.Start;
        Form3().Cancel->click();
    });
}

// On Monday 14/12/26, Daytime runs from after 08:00 up to and including 18:00, so 08:00 and 18:01
// are Evening. 19/12/26 and 20/12/26, the Saturday and Sunday after Tuesday 15/12/26, are Evening
// at noon.
INSTANTIATE_TEST_SUITE_P(
    Bands, EnteredBandTest,
    ::testing::Values(BandCase{"14/12/26", "08:00", true}, BandCase{"14/12/26", "08:01", false},
                      BandCase{"14/12/26", "18:00", false}, BandCase{"14/12/26", "18:01", true},
                      BandCase{"19/12/26", "12:00", true}, BandCase{"20/12/26", "12:00", true}));

// The user switches to Evening after the start time chose Daytime. The logged 10 units for 10
// minutes, rather than 20, show that the choice was used.
TEST_F(AddUnloggedCallTest, TheUsersChoiceOfBandIsLoggedAndKept) {
    AddUnlogged([this] {
        Fill("14/12/26", "10", "12:00");
        Leave(Form3().StartTime);
        ASSERT_FALSE(EveningChecked());
        Form3().Evening->click();
        Form3().OK->click();
    });
    EXPECT_EQ(Log(), Header + "\r\n10    Mon   14/12/26   12:00          10\r\n");
    // The band chosen is still checked when the dialog next opens.
    AddUnlogged([this] {
        EXPECT_TRUE(Form3().Evening->isChecked()) << "carried over to the next opening";
        Form3().Cancel->click();
    });
}

TEST_F(AddUnloggedCallTest, OnlyMovingToAnotherFieldCountsAsLeavingIt) {
    // The dialog is shown directly rather than through AddUnlogged, so that focus events can be
    // sent to it by hand.
    Form3().show();
    QApplication::setActiveWindow(&Form3());
    Form3().Duration->setFocus(Qt::TabFocusReason);
    Form3().Duration->setText("15");
    // Losing focus to another window (a message box) is not leaving the field.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(Form3().Duration, &away);
    EXPECT_TRUE(Form3().StartTime->text().isEmpty());
    // Tab focus into the start time is a real leaving of the duration, so the start time is only
    // filled in now.
    Form3().StartTime->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Form3().StartTime->text(), "10:25");
    Form3().hide();
}

} // namespace
} // namespace vok::ui::testing
