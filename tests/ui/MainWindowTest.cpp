// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"
#include "tests/ui/FormsFixture.h"
#include "windows/widgets/FormLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <filesystem>
#include <sys/stat.h>

namespace vok::ui::testing {
namespace {

using MainWindowTest = FormsFixture;

// MissingLogWarning is shown when no voklog.txt is found. CannotExit is shown for each exit tried
// while a call is timed.
const QString MissingLogWarning = "Warning: Log file does not exist.  Creating New Log.";
const QString CannotExit = "Cannot Exit - Timer is running";

// With no log, the program warns once, writes a header-only log and shows the full 600 units as
// 10:00. The fixture's default clock reads Tue 15/12/26 10:40:00. The call fields stay empty, only
// Start and Exit are enabled, and Timer2 runs.
TEST_F(MainWindowTest, StartsWithoutALogByCreatingOne) {
    StartProgram();
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, MissingLogWarning);
    EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Warning);
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
    EXPECT_EQ(Form1().Label10->text(), "10:00");
    EXPECT_EQ(Form1().windowTitle(), "Vok Timer");
    EXPECT_EQ(Form1().DateNow->text(), "15/12/26");
    EXPECT_EQ(Form1().DayNow->text(), "Tue");
    EXPECT_EQ(Form1().TimeNow->text(), "10:40:00");
    for (const QLineEdit* field : {Form1().StartDisp, Form1().Elapsed, Form1().VoksLeftAfter}) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    for (const QLabel* field : {Form1().VoksUsed, Form1().VokFactor, Form1().Label11}) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_TRUE(Form1().Start->isEnabled());
    EXPECT_FALSE(Form1().StopButton->isEnabled());
    EXPECT_TRUE(Form1().ExitButton->isEnabled());
    EXPECT_FALSE(Form1().Hush->isVisible());
    EXPECT_TRUE(Form1().Timer2->isActive());
}

// An empty file and a header-only file both count as an existing log: there is no warning, 600
// units are left, and the file is not rewritten, so the empty one stays empty.
TEST_F(MainWindowTest, StartsQuietlyWithAnEmptyOrHeaderOnlyLog) {
    for (const std::string& log : {std::string(), Header + "\r\n"}) {
        WriteBytes("voklog.txt", log);
        platform.Messages.clear();
        StartProgram();
        EXPECT_TRUE(platform.Messages.empty());
        EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
        EXPECT_EQ(ReadBytes("voklog.txt"), log) << "the log is left as it was";
    }
}

// A directory named voklog.txt cannot be read as the log. The result is one I/O error under the
// "Vok Timer" caption and no missing-log warning. The directory is not replaced by a new file, so
// units left stay blank.
TEST_F(MainWindowTest, AnUnreadableLogIsReportedAndNeverRecreated) {
    std::filesystem::create_directory("voklog.txt");
    StartProgram();
    EXPECT_TRUE(platform.Messages.empty());
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "I/O error 21.");
    EXPECT_EQ(platform.ErrorCaptions[0], "Vok Timer");
    EXPECT_TRUE(std::filesystem::is_directory("voklog.txt"));
    EXPECT_TRUE(Form1().VoksLeftDisp->text().isEmpty());
}

// ResetButton tallies the spoiled log. The error names the first word that is not an integer, and
// units left keep the 570 from startup. Label10 was already blanked by the reset before the tally
// failed.
TEST_F(MainWindowTest, ABadLogLineIsReportedAndKeepsTheLastFigures) {
    WriteLogWithUnits({30});
    StartProgram();
    WriteBytes("voklog.txt", Header + "\r\n20 ok\r\nten units\r\n");
    Form1().ResetButton->click();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "'ten' is not a valid integer value.");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
    EXPECT_TRUE(Form1().Label10->text().isEmpty()) << "cleared by the reset before the tally";
}

// However the first tally ends, the window starts idle, and a Stop with no call started offers
// nothing and writes nothing.
TEST_F(MainWindowTest, StopIsIdleFromTheStartEvenWhenTheFirstTallyFails) {
    // The startup tally fails, yet Stop stays disabled. Calling StopButtonClick directly reaches
    // the handler past the disabled button, and it must neither ask nor write.
    WriteBytes("voklog.txt", Header + "\r\nten units\r\n");
    StartProgram();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_FALSE(Form1().StopButton->isEnabled());
    EXPECT_TRUE(Form1().Start->isEnabled());
    WriteLogWithUnits({30});
    const std::string mended = ReadBytes("voklog.txt");
    Form1().ResetButton->click();
    Form1().StopButtonClick(); // as a click that got through
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(ReadBytes("voklog.txt"), mended);
    EXPECT_FALSE(Form1().StopButton->isEnabled());
}

// One timed call: the start day and the start time down to milliseconds, how long it runs, the
// band shown at Start, and the exact log line expected. Name becomes the test's name.
struct CallCase {
    const char* Name;
    CivilDate Day;
    int Hours, Minutes, Seconds, Ms;
    std::int64_t DurationMs;
    const char* Band;
    const char* Entry;
};

class TimedCallTest : public FormsFixture, public ::testing::WithParamInterface<CallCase> {};

// Each case starts from a header-only log, so units left must be 600 minus the entry's leading
// count, which std::stoi reads from the entry text.
TEST_P(TimedCallTest, LogsTheCallWithItsBandAndUnits) {
    const CallCase& call = GetParam();
    WriteLogWithUnits({});
    SetClock(call.Day, call.Hours, call.Minutes, call.Seconds, call.Ms);
    StartProgram();
    Form1().Start->click();
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_FALSE(Form1().Start->isEnabled());
    EXPECT_TRUE(Form1().StopButton->isEnabled());
    EXPECT_EQ(Form1().VokFactor->text(), call.Band);
    platform.Advance(call.DurationMs);
    Form1().StopButton->click();
    EXPECT_FALSE(Form1().Timer1->isActive());
    EXPECT_TRUE(Form1().Start->isEnabled());
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, ConfirmText(call.Entry));
    EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesNo);
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + call.Entry + "\r\n");
    const int units = std::stoi(call.Entry);
    EXPECT_EQ(Form1().VoksLeftDisp->text(), QString::number(600 - units)) << "re-tallied";
}

const CivilDate Monday{2026, 12, 14};
const CivilDate Saturday{2026, 12, 19};

// Only whole seconds count, so 900 ms logs 0 units. Otherwise each started minute costs 2 in the
// Daytime band and 1 in the Evening band: 61 s of Evening is 2, 125 s on a weekend is 3, and 24 h
// 30 s is 1441. On a weekday, 08:00:00.000 through 18:00:00.000 is Daytime; half a second later,
// or on Saturday, is Evening. A call crossing six or midnight keeps the band and day of its start.
INSTANTIATE_TEST_SUITE_P(
    Calls, TimedCallTest,
    ::testing::Values(CallCase{"UnderASecond", Monday, 10, 0, 0, 0, 900, "Daytime",
                               "0     Mon   14/12/26   10:00:00   00:00:00"},
                      CallCase{"OneSecondOfDaytime", Monday, 10, 0, 0, 0, 1000, "Daytime",
                               "2     Mon   14/12/26   10:00:00   00:00:01"},
                      CallCase{"JustBeforeEight", Monday, 7, 59, 59, 999, 61000, "Evening",
                               "2     Mon   14/12/26   07:59:59   00:01:01"},
                      CallCase{"AtEight", Monday, 8, 0, 0, 0, 60000, "Daytime",
                               "2     Mon   14/12/26   08:00:00   00:01:00"},
                      CallCase{"AtSix", Monday, 18, 0, 0, 0, 60000, "Daytime",
                               "2     Mon   14/12/26   18:00:00   00:01:00"},
                      CallCase{"HalfASecondAfterSix", Monday, 18, 0, 0, 500, 60000, "Evening",
                               "1     Mon   14/12/26   18:00:00   00:01:00"},
                      CallCase{"PastSixKeepsDaytime", Monday, 17, 59, 0, 0, 5 * 60000, "Daytime",
                               "10    Mon   14/12/26   17:59:00   00:05:00"},
                      CallCase{"PastMidnightKeepsItsStartDay", Monday, 23, 59, 30, 0, 90000,
                               "Evening", "2     Mon   14/12/26   23:59:30   00:01:30"},
                      CallCase{"Weekend", Saturday, 12, 0, 0, 0, 125000, "Evening",
                               "3     Sat   19/12/26   12:00:00   00:02:05"},
                      CallCase{"ADayAndThirtySeconds", Monday, 20, 0, 0, 0, 24 * 3600000 + 30000,
                               "Evening", "1441   Mon   14/12/26   20:00:00   24:00:30"}),
    [](const auto& tested) { return std::string(tested.param.Name); });

// A phone's screen at scale 2 is 360 wide: with the frame it is laid out for the window fits,
// and every control, each label grown to the widest figures it shows, lies inside it.
TEST_F(MainWindowTest, FitsAPhonesWidthWithItsFrameAndHoldsEveryControl) {
    // 2500 used leaves −1900, and running past 25 hours gives the widest elapsed text, 25:00:30.
    // Every visible child of the central widget must then lie inside the client rectangle, and any
    // that does not is reported with its names and geometry.
    WriteLogWithUnits({2500}); // far below zero: the longest figures
    SetClock(Monday, 10, 0);
    StartProgram();
    Form1().Start->click();
    platform.Advance(25 * 3'600'000 + 30'000);
    Tick();
    ASSERT_EQ(Form1().Elapsed->text(), "25:00:30");
    EXPECT_LE(Form1().width(), ClientWidth(360));
    const QWidget& client = *Form1().centralWidget();
    for (const QWidget* control : client.findChildren<QWidget*>()) {
        if (control->isVisible()) {
            EXPECT_TRUE(client.rect().contains(control->geometry()))
                << control->accessibleName().toStdString() << " "
                << control->objectName().toStdString() << " at " << control->x() << ","
                << control->y() << " " << control->width() << "x" << control->height();
        }
    }
}

// Answering No skips the log entry, but the tally still runs. The typed "1" is replaced by 595,
// from the log's single 5-unit entry.
TEST_F(MainWindowTest, AnsweringNoWritesNothingButStillTallies) {
    WriteLogWithUnits({5});
    StartProgram();
    Form1().Start->click();
    platform.Advance(30000);
    Form1().VoksLeftDisp->setText("1");
    platform.Answers = {DialogAnswer::No};
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n5     Mon   14/12/26   10:00:00   00:01:00\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "595");
}

// The boot clock moves ten minutes while the wall clock moves seventy. Elapsed time and units
// follow the boot clock (10 started minutes × 2 Daytime = 20). The time shown follows the wall
// clock: 10:40 + 70 minutes = 11:50.
TEST_F(MainWindowTest, ElapsedTimeIgnoresTheWallClockBeingSet) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    // Ten minutes pass while the clocks go forward an hour for summer time.
    platform.BootClock += 10 * 60000;
    platform.Now = DateTime::FromMilliseconds(platform.Now.Milliseconds() + 70 * 60000);
    Tick();
    EXPECT_EQ(Form1().Elapsed->text(), "00:10:00");
    EXPECT_EQ(Form1().VoksUsed->text(), "20");
    EXPECT_EQ(Form1().TimeNow->text(), "11:50:00") << "the time shown stays local";
}

// The first Stop is confirmed and logged, then its re-tally fails on the line written behind it,
// so Stop stays enabled. The second Stop must not ask again or append the entry to the now
// header-only log, and its tally succeeds with 600.
TEST_F(MainWindowTest, ARepeatedStopAfterAFailedTallyDoesNotLogTheCallTwice) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(30000);
    WriteBytes("voklog.txt", Header + "\r\nbad line\r\n");
    Form1().StopButton->click();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "'bad' is not a valid integer value.");
    EXPECT_TRUE(Form1().StopButton->isEnabled());

    WriteBytes("voklog.txt", Header + "\r\n");
    Form1().StopButton->click();
    EXPECT_EQ(platform.Messages.size(), 1u) << "the entry was answered already";
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
    EXPECT_TRUE(Form1().Start->isEnabled());
}

// Start tallies the log first. The failing tally reports again and leaves the call untimed, with
// Start and ViewLog still usable.
TEST_F(MainWindowTest, ACallIsNotTimedWhenTheLogCannotBeTallied) {
    WriteBytes("voklog.txt", Header + "\r\nbad line\r\n");
    StartProgram();
    ASSERT_EQ(platform.Errors.size(), 1u);
    Form1().Start->click();
    ASSERT_EQ(platform.Errors.size(), 2u);
    EXPECT_EQ(platform.Errors[1], "'bad' is not a valid integer value.");
    EXPECT_FALSE(Form1().Timer1->isActive());
    EXPECT_TRUE(Form1().Start->isEnabled());
    EXPECT_TRUE(Form1().ViewLog->isEnabled()) << "so the log can be mended";
}

// 589 used leaves 11. One second of Daytime costs 2, leaving 9, so the tick beeps, shows Hush and
// adds "!!!" to the window title but not to the application title. After Hush, beeping stops at
// the next tick, and Hush hides itself then, while "!!!" stays.
TEST_F(MainWindowTest, WarnsBelowTenUnitsUntilHushed) {
    WriteLogWithUnits({589});
    StartProgram();
    Form1().Start->click();
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "11");
    EXPECT_EQ(platform.Beeps, 0);
    EXPECT_FALSE(Form1().windowTitle().endsWith("!!!"));

    platform.Advance(1000);
    Tick();
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "9");
    EXPECT_EQ(platform.Beeps, 1);
    EXPECT_FALSE(Form1().Hush->isHidden());
    EXPECT_EQ(Form1().windowTitle(), " 0:09 : Vok Timer!!!");
    EXPECT_EQ(platform.ApplicationTitle(), " 0:09 : Vok Timer");

    platform.Advance(2000);
    Tick();
    EXPECT_EQ(platform.Beeps, 2);
    Form1().Hush->click();
    EXPECT_FALSE(Form1().Hush->isHidden()) << "hidden only at the next tick";
    platform.Advance(2000);
    Tick();
    EXPECT_EQ(platform.Beeps, 2);
    EXPECT_TRUE(Form1().Hush->isHidden());
    EXPECT_TRUE(Form1().windowTitle().endsWith("!!!"));
}

// 590 used leaves exactly 10 at Start, with no warning. 591 leaves 9 and warns at once, so the
// threshold is strictly below ten.
TEST_F(MainWindowTest, TenUnitsLeftIsNoWarningNineIs) {
    for (const int used : {590, 591}) {
        WriteLogWithUnits({used});
        platform.Beeps = 0;
        StartProgram();
        Form1().Start->click();
        const bool warned = used == 591;
        EXPECT_EQ(platform.Beeps, warned ? 1 : 0) << used;
        EXPECT_EQ(Form1().windowTitle().endsWith("!!!"), warned) << used;
        EXPECT_EQ(Form1().Hush->isHidden(), !warned) << used;
    }
}

// A "hush" line after the entries starts the call already hushed (5 left): no beep and no Hush
// button, though the title still carries "!!!".
TEST_F(MainWindowTest, AHushLineInTheLogSilencesTheWarning) {
    WriteBytes("voklog.txt", Header + "\r\n595 calls\r\nhush\r\n");
    StartProgram();
    Form1().Start->click();
    EXPECT_EQ(platform.Beeps, 0);
    EXPECT_TRUE(Form1().Hush->isHidden());
    EXPECT_TRUE(Form1().windowTitle().endsWith("!!!"));
}

// When Hush is pressed, the silence ends with the call, and the next Start beeps and shows Hush
// again. A hush line in the log silences the next call as well.
TEST_F(MainWindowTest, AHushLastsOneCallAndTheNextStartWarnsAgain) {
    for (const bool hushLine : {false, true}) {
        SCOPED_TRACE(hushLine ? "a hush line in the log" : "Hush pressed");
        WriteBytes("voklog.txt", Header + "\r\n591 calls\r\n" + (hushLine ? "hush\r\n" : ""));
        platform.Beeps = 0;
        StartProgram();
        Form1().Start->click();
        Form1().Hush->click();
        Form1().StopButton->click(); // answered Yes: the call is logged, still below ten
        platform.Advance(60000);
        const int beepsBefore = platform.Beeps;
        Form1().Start->click();
        EXPECT_EQ(platform.Beeps - beepsBefore, hushLine ? 0 : 1);
        EXPECT_EQ(Form1().Hush->isHidden(), hushLine);
        Form1().StopButton->click();
    }
}

// voklog.txt is removed after startup, so Start shows the missing-log warning. The hook advances
// the clock while that box is open, from Monday 23:59:50 to Tuesday 08:00:10. The call takes its
// day, its start time and the Daytime band from the moment after the box.
TEST_F(MainWindowTest, ABoxOpenPastMidnightGivesTheEntryTheMomentAfterIt) {
    // Monday 23:59:50; the missing log's warning stays open past midnight.
    SetClock({2026, 12, 14}, 23, 59, 50);
    StartProgram();
    std::filesystem::remove("voklog.txt");
    platform.WhileMessageShown = [this](const ScriptedPlatform::Message& shown) {
        if (shown.Text == MissingLogWarning) {
            platform.Advance(8 * MsPerHour + 20 * MsPerSecond); // Tuesday 08:00:10
        }
    };
    Form1().Start->click();
    EXPECT_EQ(Form1().DayNow->text(), "Tue");
    EXPECT_EQ(Form1().DateNow->text(), "15/12/26");
    EXPECT_EQ(Form1().StartDisp->text(), "08:00:10");
    EXPECT_EQ(Form1().VokFactor->text(), "Daytime");
    platform.Advance(30000);
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n2     Tue   15/12/26   08:00:10   00:00:30\r\n");
}

// The call runs 15 minutes, then 25 minutes counted only by the boot clock, then 2 seconds: 40:02
// elapsed, so 41 started minutes × 2 = 82. The saved voklog.call record holds the same elapsed
// milliseconds.
TEST_F(MainWindowTest, ASuspendIsChargedInFull) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(15 * 60000);
    Tick();
    // The machine sleeps 25 minutes: the boot-time clock counts them, no wall clock is set.
    platform.BootClock += 25 * 60000;
    platform.Advance(2000);
    Tick();
    EXPECT_EQ(Form1().Elapsed->text(), "00:40:02");
    EXPECT_EQ(Form1().VoksUsed->text(), "82");
    EXPECT_EQ(ReadCallRecord("voklog.call")->ElapsedMs, 40 * 60000 + 2000);
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n82    Tue   15/12/26   10:40:00   00:40:02\r\n");
}

// Umask 027 removes group write and all bits for others, so the files created for a call show
// owner read/write plus group read. The existing log, rewritten on Stop, keeps its 0600. The guard
// restores the previous umask even when an assertion fails.
TEST_F(MainWindowTest, NewFilesFollowTheUmaskAndTheLogKeepsItsMode) {
    const auto modeOf = [](const char* name) {
        return std::filesystem::status(name).permissions() & std::filesystem::perms::mask;
    };
    using std::filesystem::perms;
    const mode_t previous = ::umask(027);
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    WriteLogWithUnits({});
    std::filesystem::permissions("voklog.txt", perms::owner_read | perms::owner_write);
    StartProgram();
    Form1().Start->click();
    const perms created = perms::owner_read | perms::owner_write | perms::group_read;
    EXPECT_EQ(modeOf("voklog.call"), created);
    EXPECT_EQ(modeOf("voklog.call.lock"), created);
    Form1().StopButton->click();
    EXPECT_EQ(modeOf("voklog.txt"), perms::owner_read | perms::owner_write);

    // The call log window saves a log removed meanwhile as a new file.
    ViewLog([this] {
        // Deleting the log before Button2 makes the log window's save create it anew, so it takes
        // the umask mode rather than the earlier 0600.
        std::filesystem::remove("voklog.txt");
        Form2().Memo1->appendPlainText("1 more");
        Form2().Button2->click();
    });
    EXPECT_EQ(modeOf("voklog.txt"), created);
}

// 535 used leaves 65, shown as hours and minutes (1:05) in Label11 and in both titles. VoksUsed
// starts at 0 for the fresh call.
TEST_F(MainWindowTest, CaptionShowsTheUnitsLeftAsHoursAndMinutes) {
    WriteLogWithUnits({535});
    StartProgram();
    Form1().Start->click();
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "65");
    EXPECT_EQ(Form1().VoksUsed->text(), "0");
    EXPECT_EQ(Form1().Label11->text(), "1:05");
    EXPECT_EQ(Form1().windowTitle(), " 1:05 : Vok Timer");
    EXPECT_EQ(platform.ApplicationTitle(), " 1:05 : Vok Timer");
}

// Units typed into VoksLeftDisp are the base for the next tick: 100 minus 2 after one minute gives
// 98. Then "lots" makes the tick fail under a caption still showing the last good 98 as 1:38.
// VoksLeftAfter stays cleared, but the timer keeps running and VoksUsed reaches 4 for 62 s, two
// started minutes.
TEST_F(MainWindowTest, TypedUnitsLeftCountFromTheNextTick) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    Form1().VoksLeftDisp->setText("100");
    platform.Advance(60000);
    Tick();
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "98");

    Form1().VoksLeftDisp->setText("lots");
    Form1().VoksLeftAfter->clear();
    platform.Advance(2000);
    Tick();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "'lots' is not a valid integer value.");
    EXPECT_EQ(platform.ErrorCaptions[0], " 1:38 : Vok Timer");
    EXPECT_TRUE(Form1().VoksLeftAfter->text().isEmpty()) << "the steps after the failure";
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_EQ(Form1().VoksUsed->text(), "4");
}

// The hook ticks again while the tick's error box is open. That nested tick shows no second box,
// and a tick after the box has closed reports again.
TEST_F(MainWindowTest, TicksWaitWhileATicksErrorIsShown) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    Form1().VoksLeftDisp->setText("lots");
    int ticksInsideTheBox = 0;
    platform.WhileErrorShown = [this, &ticksInsideTheBox] {
        ++ticksInsideTheBox;
        platform.Advance(2000);
        Tick();
    };
    Tick();
    EXPECT_EQ(ticksInsideTheBox, 1);
    EXPECT_EQ(platform.Errors.size(), 1u) << "one box at a time";
    platform.WhileErrorShown = nullptr;
    Tick();
    EXPECT_EQ(platform.Errors.size(), 2u) << "and the next tick reports again";
}

// With 595 used, a one-second call leaves 3 and keeps the warning. ResetButton then clears the
// call fields but leaves the title and Hush as they were.
TEST_F(MainWindowTest, ResetAfterACallKeepsCaptionAndHush) {
    WriteLogWithUnits({595});
    StartProgram();
    Form1().Start->click();
    platform.Advance(1000);
    Form1().StopButton->click();
    const QString caption = Form1().windowTitle();
    ASSERT_FALSE(Form1().Hush->isHidden());
    Form1().ResetButton->click();
    EXPECT_TRUE(Form1().StartDisp->text().isEmpty());
    EXPECT_TRUE(Form1().VoksUsed->text().isEmpty());
    EXPECT_TRUE(Form1().Label11->text().isEmpty());
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "3");
    EXPECT_EQ(Form1().windowTitle(), caption);
    EXPECT_FALSE(Form1().Hush->isHidden());
}

// Exit1 and close() each show CannotExit as information, giving two messages, and nothing
// terminates. Help can still open without stopping Timer1.
TEST_F(MainWindowTest, WillNotExitWhileACallIsTimed) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    EXPECT_FALSE(Form1().ExitButton->isEnabled());
    Form1().Exit1->trigger();
    EXPECT_FALSE(Form1().close());
    EXPECT_EQ(platform.MessageTexts(), QStringList({CannotExit, CannotExit}));
    EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Information);
    EXPECT_EQ(platform.Terminated, 0);
    EXPECT_TRUE(Form1().isVisible());

    Form1().Help->trigger();
    EXPECT_TRUE(Form4().isVisible());
    EXPECT_TRUE(Form1().Timer1->isActive()) << "help leaves the call timing";
}

// When idle, ExitButton, Exit1 and close() each end the program, so the platform counts three
// terminations. An open help window does not block close().
TEST_F(MainWindowTest, EveryExitEndsTheProgramWhenIdle) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().ExitButton->click();
    Form1().Exit1->trigger();
    Form4().show();
    EXPECT_TRUE(Form1().close());
    EXPECT_EQ(platform.Terminated, 3);
    EXPECT_TRUE(platform.Messages.empty());
}

// Hiding and showing the window again does not repeat startup, so the missing-log warning stays
// the only message.
TEST_F(MainWindowTest, RestoringTheWindowDoesNotRunStartUpAgain) {
    StartProgram();
    ASSERT_EQ(platform.Messages.size(), 1u);
    Form1().hide();
    Form1().show();
    EXPECT_EQ(platform.Messages.size(), 1u);
}

// Command-line arguments and their expected effects: whether timing begins at startup, how often
// startup minimises, and how often a later Start minimises.
struct StartOptionCase {
    const char* Name;
    std::vector<std::string> Args;
    bool Timing;
    int MinimisedAtStartUp;
    int MinimisedByStart;
};

class StartOptionTest : public FormsFixture,
                        public ::testing::WithParamInterface<StartOptionCase> {};

// Timer2's first firing reads the arguments, sets StartupDone and stops itself. A second firing
// must not minimise again. Start is clicked only when startup did not begin timing.
TEST_P(StartOptionTest, HandlesTheCommandLine) {
    const StartOptionCase& option = GetParam();
    WriteLogWithUnits({});
    platform.Args = option.Args;
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_FALSE(Form1().Timer2->isActive());
    EXPECT_TRUE(Form1().Shared.StartupDone);
    EXPECT_EQ(Form1().Timer1->isActive(), option.Timing);
    EXPECT_EQ(platform.Minimised, option.MinimisedAtStartUp);
    Fire(Form1().Timer2);
    EXPECT_EQ(platform.Minimised, option.MinimisedAtStartUp) << "the options are read once";

    if (!option.Timing) {
        platform.Minimised = 0;
        Form1().Start->click();
        EXPECT_EQ(platform.Minimised, option.MinimisedByStart);
    }
}

// "start" in any case begins timing. "min" counts only in second place, in any case. Only a
// lowercase "x" in third place minimises at each Start, and "start min x" minimises twice at
// startup.
INSTANTIATE_TEST_SUITE_P(
    Options, StartOptionTest,
    ::testing::Values(StartOptionCase{"None", {}, false, 0, 0},
                      StartOptionCase{"Start", {"start"}, true, 0, 0},
                      StartOptionCase{"StartInCapitals", {"START"}, true, 0, 0},
                      StartOptionCase{"MinAloneIsNotAnOption", {"min"}, false, 0, 0},
                      StartOptionCase{"StartMinX", {"start", "min", "x"}, true, 2, 0},
                      StartOptionCase{"OnlyXMinimisesEachStart", {"a", "b", "x"}, false, 0, 1},
                      StartOptionCase{"CapitalXDoesNot", {"a", "b", "X"}, false, 0, 0},
                      StartOptionCase{"MinInSecondPlace", {"", "MIN"}, false, 1, 0}),
    [](const auto& tested) { return std::string(tested.param.Name); });

} // namespace
} // namespace vok::ui::testing
