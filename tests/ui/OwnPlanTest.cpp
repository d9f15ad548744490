// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"
#include "core/Plan.h"
#include "tests/ui/FormsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vok::ui::testing {
namespace {

// The windows counting by a plan file beside the log, on Tuesday 15/12/26 at 10:40: Daytime
// by the built-in hours.
class OwnPlanTest : public FormsFixture {
protected:
    // The plan file sits in the working folder beside voklog.txt.
    static void WritePlan(const std::string& text) { WriteBytes("vokplan.toml", text); }
    // Moves the focus from the field to the OK button, as Tab or a click would.
    void Leave(QLineEdit* field) {
        // Focus changes take effect only in the active window, so Form3 is made active first. The
        // dialog reacts when a field loses focus, and the band checks below rely on that.
        QApplication::setActiveWindow(&Form3());
        field->setFocus(Qt::TabFocusReason);
        Form3().OK->setFocus(Qt::TabFocusReason);
    }
    std::string Log() { return ReadBytes("voklog.txt"); }
};

const char* const BadAllowance =
    "vokplan.toml:2:13: allowance must be a whole number from 1 to 1000000, not 0.";

TEST_F(OwnPlanTest, TheTickCountsByThePlan) {
    WritePlan("allowance = 1000\n[blocks]\nseconds = 30\n");
    WriteLogWithUnits({30});
    StartProgram();
    // 1000 − 30 logged Voks = 970.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "970");
    // A unit buys half an off-peak minute: 970 units, 485 minutes.
    EXPECT_EQ(Form1().Label10->text(), "8:05");
    Form1().Start->click();
    EXPECT_EQ(Form1().VokFactor->text(), "Daytime");
    // One second into a daytime call, the first 30-second block is charged at two units. That
    // leaves 968 units, or 484 minutes, shown as 8:04 in the field and the title.
    platform.Advance(1000);
    Tick();
    EXPECT_EQ(Form1().VoksUsed->text(), "2");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "968");
    EXPECT_EQ(Form1().Label11->text(), "8:04");
    EXPECT_EQ(Form1().windowTitle(), " 8:04 : Vok Timer");
    platform.Advance(30'000); // 31 s: the second block
    Tick();
    EXPECT_EQ(Form1().VoksUsed->text(), "4");
}

TEST_F(OwnPlanTest, StopsEntryIsChargedByThePlan) {
    // Per-second blocks with a 60-second minimum and no allowance key, so the default 600 applies.
    WritePlan("[blocks]\nseconds = 1\nminimum_seconds = 60\n");
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(1500);
    Form1().StopButton->click();
    // Charged at all, so a whole minute of seconds at two units each.
    const std::string entry = "120   Tue   15/12/26   10:40:00   00:00:01";
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, ConfirmText(QString::fromStdString(entry)));
    EXPECT_EQ(Log(), Header + "\r\n" + entry + "\r\n");
    // 600 − 120 = 480.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "480");
    // A unit buys a second: 480 units, 8 minutes.
    EXPECT_EQ(Form1().Label10->text(), "0:08");
}

TEST_F(OwnPlanTest, WarnsBelowThePlansThreshold) {
    // Warn below 50 left of 1000. 950 used leaves exactly 50, so no warning. 951 leaves 49, which
    // beeps once at Start, ends the title with "!!!" and shows Hush.
    WritePlan("allowance = 1000\nwarn_below = 50\n");
    for (const int used : {950, 951}) {
        SCOPED_TRACE(used);
        WriteLogWithUnits({used});
        // The count is reset in each round so that each Start's beep is counted alone.
        platform.Beeps = 0;
        StartProgram();
        Form1().Start->click();
        const bool warned = used == 951;
        EXPECT_EQ(platform.Beeps, warned ? 1 : 0);
        EXPECT_EQ(Form1().windowTitle().endsWith("!!!"), warned);
        EXPECT_EQ(Form1().Hush->isHidden(), !warned);
    }
}

TEST_F(OwnPlanTest, ThePeakBandIsThePlans) {
    WritePlan("[peak]\ndays = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", \"Fri\", \"Sat\"]\n"
              "from = \"09:00\"\nto = \"19:00\"\n");
    WriteLogWithUnits({});
    SetClock({2026, 12, 19}, 19, 0); // Saturday, at the band's end to the second
    StartProgram();
    Form1().Start->click();
    EXPECT_EQ(Form1().VokFactor->text(), "Daytime");
    Form1().StopButton->click();
    // One second past the band's end the call is Evening, so the end second itself is still inside
    // the band.
    SetClock({2026, 12, 19}, 19, 0, 1);
    Form1().Start->click();
    EXPECT_EQ(Form1().VokFactor->text(), "Evening");
}

TEST_F(OwnPlanTest, ACallKeepsThePlanOfItsStart) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    // The plan is rewritten after Start, so the running call keeps the plan it started with.
    WritePlan("allowance = 1000\n[peak]\nunits = 5\n");
    platform.Advance(1000);
    Tick();
    EXPECT_EQ(Form1().VoksUsed->text(), "2") << "charged as it was started";
    // 600 − 2 by the plan of the call's start, not the new allowance of 1000.
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "598");
    Form1().StopButton->click();
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "998") << "the next count reads the new plan";
}

TEST_F(OwnPlanTest, ABadPlanIsReportedLikeABadLogLine) {
    WriteLogWithUnits({30});
    StartProgram();
    ASSERT_TRUE(platform.Errors.empty());
    WritePlan("# mine\nallowance = 0\n");
    // The Reset button recounts, so it rereads the plan and reports the error.
    Form1().ResetButton->click();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], BadAllowance);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570") << "the field keeps its value";
    Form1().Start->click();
    ASSERT_EQ(platform.Errors.size(), 2u);
    EXPECT_EQ(platform.Errors[1], BadAllowance);
    EXPECT_FALSE(Form1().Timer1->isActive()) << "Start does not start";
    EXPECT_TRUE(Form1().Start->isEnabled());
    // Start is refused before any call record is written.
    EXPECT_FALSE(std::filesystem::exists("voklog.call"));
    // Mended, it counts at once.
    WritePlan("# mine\nallowance = 700\n");
    Form1().ResetButton->click();
    EXPECT_EQ(platform.Errors.size(), 2u);
    // 700 − 30 = 670, with no new error.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "670");
}

TEST_F(OwnPlanTest, ABadPlanAtStartUpCountsNothing) {
    WriteLogWithUnits({30});
    WritePlan("# mine\nallowance = 0\n");
    StartProgram();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], BadAllowance);
    // With no valid plan at start-up, the field is left empty instead of counted.
    EXPECT_TRUE(Form1().VoksLeftDisp->text().isEmpty());
    EXPECT_EQ(ReadBytes("vokplan.toml"), "# mine\nallowance = 0\n") << "never written";
}

TEST_F(OwnPlanTest, TheDialogChargesAnEnteredCallByThePlan) {
    // 30-second blocks, with the peak band starting at 10:30.
    WritePlan("[blocks]\nseconds = 30\n[peak]\nfrom = \"10:30\"\n");
    WriteLogWithUnits({});
    StartProgram();
    AddUnlogged([this] {
        Form3().Dte->setText("14/12/26");
        Leave(Form3().Dte);
        Form3().Duration->setText("3");
        Form3().StartTime->setText("10:30");
        Leave(Form3().StartTime);
        EXPECT_TRUE(Form3().Evening->isChecked()) << "10:30 itself is not after the band's start";
        Form3().StartTime->setText("10:31");
        Leave(Form3().StartTime);
        EXPECT_TRUE(Form3().DayTime->isChecked());
        Form3().OK->click();
    });
    // Three minutes are six 30-second blocks, at two units each.
    const std::string entry = "12    Mon   14/12/26   10:31          3";
    EXPECT_EQ(Log(), Header + "\r\n" + entry + "\r\n");
    // 600 − 12 = 588.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "588");
}

TEST_F(OwnPlanTest, TheDialogLogsNothingByABadPlan) {
    WriteLogWithUnits({});
    StartProgram();
    // The plan breaks after start-up, so only the dialog's OK meets it.
    WritePlan("# mine\nallowance = 0\n");
    AddUnlogged([this] {
        Form3().Dte->setText("14/12/26");
        Form3().Duration->setText("3");
        Form3().StartTime->setText("20:00");
        Form3().OK->click();
        EXPECT_TRUE(Form3().isVisible()) << "stays open, so nothing is lost";
        Form3().Cancel->click();
    });
    ASSERT_FALSE(platform.Errors.empty());
    EXPECT_EQ(platform.Errors[0], BadAllowance);
    EXPECT_TRUE(platform.Messages.empty()) << "no entry was offered";
    EXPECT_EQ(Log(), Header + "\r\n");
}

TEST_F(OwnPlanTest, StartKeepsThePlanInTheCallsRecord) {
    WritePlan("[blocks]\nseconds = 30\n");
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    // Start writes the call record at once, with the parsed plan in it.
    const std::optional<CallRecord> record = ReadCallRecord(std::string(CallRecordFileName));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->CallPlan, ParsePlan("[blocks]\nseconds = 30\n"));
    // Stop ends the call, so no timing is left running.
    Form1().StopButton->click();
}

TEST_F(OwnPlanTest, ARecoveredCallIsChargedByThePlanOfItsStart) {
    WriteLogWithUnits({});
    CallRecord record{DateTime::FromParts({2026, 12, 14}, 21 * MsPerHour),
                      "Mon",
                      "14/12/26",
                      "21:00:00",
                      Band::Evening,
                      5'000,
                      1'500};
    // The record carries a per-second plan with a 60-second minimum, while no plan file exists.
    record.CallPlan = ParsePlan("[blocks]\nseconds = 1\nminimum_seconds = 60\n");
    WriteCallRecord(std::string(CallRecordFileName), record);
    WriteBytes("voklog.call.lock", ""); // left by the program that ended, held by nobody
    StartProgram();
    // Timer2's pass after start-up finds the record and offers its entry.
    Fire(Form1().Timer2);
    // No plan file now, but the call was timed per second with a first minute: 60 units.
    ASSERT_EQ(platform.Messages.size(), 1u);
    const QString entry = "60    Mon   14/12/26   21:00:00   00:00:01";
    EXPECT_TRUE(platform.Messages[0].Text.endsWith(ConfirmText(entry)))
        << platform.Messages[0].Text.toStdString();
    EXPECT_EQ(Log(), Header + "\r\n" + entry.toStdString() + "\r\n");
    // With no plan file the default allowance holds: 600 − 60 = 540.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "540");
}

} // namespace
} // namespace vok::ui::testing
