// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"
#include "core/LogEntry.h"
#include "core/StateFile.h"
#include "tests/ui/PanelFixture.h"

#include <QCoreApplication>
#include <QPushButton>

namespace vok::ui::testing {
namespace {

using DesktopNoticesTest = PanelFixture;

const std::string MonthlyPlan = "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n";
const QString PaceSummary = "Voks may run out early";

std::string LogOf(std::initializer_list<std::string> entries) {
    std::string log = Header + "\r\n";
    for (const std::string& entry : entries) {
        log += entry + "\r\n";
    }
    return log;
}

// The fixture's today is Tuesday 15/12/26, day 15 of 31: 300 Voks this month so far (20 a
// day), besides 70 from November and a credit, run out on 27/12/26.
const std::string AheadLog =
    LogOf({TimedEntry("70", "Fri", "27/11/26", "10:00:00", "00:35:00"),
           TimedEntry("100", "Tue", "01/12/26", "00:00:00", "00:50:00"),
           ManualEntry("150", "", "08/12/26", "20:00", "150"), "-10 refund",
           TimedEntry("50", "Tue", "15/12/26", "09:00:00", "00:25:00")});

// The notices of the pace, in the order sent.
std::vector<ScriptedPlatform::Notification> PaceNotices(const ScriptedPlatform& platform) {
    std::vector<ScriptedPlatform::Notification> pace;
    for (const auto& notice : platform.Notifications) {
        if (notice.Summary == PaceSummary) {
            pace.push_back(notice);
        }
    }
    return pace;
}

// The log is read for the pace once the event that counted it is over.
void AfterTheEvent() {
    QCoreApplication::processEvents();
}

TEST_F(DesktopNoticesTest, OneNoticeWhenTheUnitsFirstFallBelowTheThreshold) {
    WriteLogWithUnits({590}); // ten left: not yet low
    StartWithPanel();
    EXPECT_TRUE(platform.Notifications.empty());
    Form1().Start->click();
    platform.Advance(2'000);
    Tick(); // two used, eight left
    ASSERT_EQ(platform.Notifications.size(), 1u);
    EXPECT_EQ(platform.Notifications[0].ReplacesId, 0u);
    EXPECT_EQ(platform.Notifications[0].Summary, "Few Voks left");
    EXPECT_EQ(platform.Notifications[0].Body, "8 Voks left (0:08)");
    for (int i = 0; i < 3; ++i) {
        platform.Advance(30'000);
        Tick();
    }
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click(); // the tally after the entry: still low
    EXPECT_EQ(platform.Notifications.size(), 1u) << "once per crossing";
    EXPECT_TRUE(platform.Errors.empty());
}

// Not again until the units have risen to the threshold; then the next replaces the last.
TEST_F(DesktopNoticesTest, TheNextCrossingReplacesTheLastNotice) {
    WriteLogWithUnits({595});
    StartWithPanel();
    ASSERT_EQ(platform.Notifications.size(), 1u) << "the start-up tally finds five left";
    EXPECT_EQ(platform.Notifications[0].Body, "5 Voks left (0:05)");
    const std::uint32_t first = platform.Notifications[0].Id;
    WriteLogWithUnits({585}); // fifteen left
    Form1().ResetButton->click();
    EXPECT_EQ(platform.Notifications.size(), 1u);
    WriteLogWithUnits({591});
    Form1().ResetButton->click();
    ASSERT_EQ(platform.Notifications.size(), 2u);
    EXPECT_EQ(platform.Notifications[1].ReplacesId, first);
    EXPECT_EQ(platform.Notifications[1].Body, "9 Voks left (0:09)");
    WriteLogWithUnits({592});
    Form1().ResetButton->click();
    EXPECT_EQ(platform.Notifications.size(), 2u) << "lower still, but the same crossing";
}

// A credit lifts the units to the threshold or above: the notice's figures are stale, so it
// goes, as Hush takes it.
TEST_F(DesktopNoticesTest, TheLowNoticeIsWithdrawnOnceTheUnitsAreNoLongerLow) {
    WriteLogWithUnits({595});
    StartWithPanel();
    ASSERT_EQ(platform.Notifications.size(), 1u);
    WriteBytes("voklog.txt", Header + "\r\n595 calls\r\n-2 refund\r\n");
    Form1().ResetButton->click();
    EXPECT_TRUE(platform.ClosedNotifications.empty()) << "still low: seven left";
    WriteBytes("voklog.txt", Header + "\r\n595 calls\r\n-5 refund\r\n");
    Form1().ResetButton->click();
    EXPECT_EQ(platform.ClosedNotifications,
              std::vector<std::uint32_t>{platform.Notifications[0].Id});
    Form1().ResetButton->click();
    EXPECT_EQ(platform.ClosedNotifications.size(), 1u) << "withdrawn once";
    EXPECT_EQ(platform.Notifications.size(), 1u);
}

TEST_F(DesktopNoticesTest, HushClosesTheNotice) {
    WriteLogWithUnits({590});
    StartWithPanel();
    Form1().Start->click();
    platform.Advance(2'000);
    Tick();
    ASSERT_EQ(platform.Notifications.size(), 1u);
    EXPECT_TRUE(platform.ClosedNotifications.empty());
    panel->HushEntry->trigger();
    EXPECT_EQ(platform.ClosedNotifications,
              std::vector<std::uint32_t>{platform.Notifications[0].Id});
    platform.Advance(60'000);
    Tick();
    Form1().Hush->click(); // closed once only
    EXPECT_EQ(platform.ClosedNotifications.size(), 1u);
    EXPECT_EQ(platform.Notifications.size(), 1u);
}

TEST_F(DesktopNoticesTest, ALogThatHushesSendsNoNotice) {
    WriteBytes("voklog.txt", Header + "\r\n595 calls\r\nhush\r\n");
    StartWithPanel();
    EXPECT_TRUE(platform.Notifications.empty());
}

TEST_F(DesktopNoticesTest, WithoutAServiceNothingHappens) {
    platform.NotificationService = false;
    WriteLogWithUnits({595});
    StartWithPanel();
    Form1().Start->click();
    platform.Advance(2'000);
    Tick();
    Form1().Hush->click();
    EXPECT_TRUE(platform.Notifications.empty());
    EXPECT_TRUE(platform.ClosedNotifications.empty()) << "nothing was shown, so nothing closes";
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_TRUE(platform.Messages.empty());
}

// Ahead of the allowance, the user is told once a day, the next day's notice in place of the
// last; the log is read for it only after the window's own event.
TEST_F(DesktopNoticesTest, ThePaceRunningAheadIsToldOnceADay) {
    WriteBytes("vokplan.toml", MonthlyPlan);
    WriteBytes("voklog.txt", AheadLog);
    StartWithPanel();
    EXPECT_TRUE(PaceNotices(platform).empty()) << "not while the window is being shown";
    AfterTheEvent();
    auto told = PaceNotices(platform);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].ReplacesId, 0u);
    EXPECT_EQ(told[0].Body,
              "At this pace the allowance runs out on 27/12/26, 4 days before the period ends.");
    Form1().ResetButton->click();
    Form1().Start->click();
    platform.Advance(120'000);
    Tick();
    // No to the entry, and to the offer of a reset that the November call brings.
    platform.Answers = {DialogAnswer::No, DialogAnswer::No};
    Form1().StopButton->click();
    AfterTheEvent();
    EXPECT_EQ(PaceNotices(platform).size(), 1u) << "once a day";
    SetClock({2026, 12, 16}, 9, 0);
    Form1().ResetButton->click();
    AfterTheEvent();
    told = PaceNotices(platform);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].ReplacesId, told[0].Id);
    EXPECT_TRUE(told[1].Body.startsWith("At this pace the allowance runs out on"))
        << told[1].Body.toStdString();
    EXPECT_TRUE(platform.Errors.empty());
}

// Once a day holds across runs: the day the notice went out is kept in the state file.
TEST_F(DesktopNoticesTest, ThePaceIsToldOnceADayAcrossRuns) {
    WriteBytes("vokplan.toml", MonthlyPlan);
    WriteBytes("voklog.txt", AheadLog);
    const auto run = [this] {
        panel.reset();
        notices.reset();
        StartWithPanel();
        AfterTheEvent();
    };
    run();
    ASSERT_EQ(PaceNotices(platform).size(), 1u);
    EXPECT_EQ(ReadBytes(std::string(StateFileName)),
              "VokTimer state 1\r\npaceNoticeDay=2026-12-15\r\n");
    SetClock({2026, 12, 15}, 18, 0);
    run();
    EXPECT_EQ(PaceNotices(platform).size(), 1u) << "a later run the same day";
    SetClock({2026, 12, 16}, 9, 0);
    run();
    EXPECT_EQ(PaceNotices(platform).size(), 2u) << "the next day's first run";
    EXPECT_EQ(ReadBytes(std::string(StateFileName)),
              "VokTimer state 1\r\npaceNoticeDay=2026-12-16\r\n");
    EXPECT_TRUE(platform.Errors.empty());
}

// Within the pace nothing is told; a long call today counts as today's use, and its tick tells.
TEST_F(DesktopNoticesTest, ACallThatPutsThePaceAheadIsToldAtItsTick) {
    WriteBytes("vokplan.toml", MonthlyPlan);
    WriteBytes("voklog.txt", LogOf({TimedEntry("100", "Tue", "01/12/26", "00:00:00", "00:50:00")}));
    StartWithPanel();
    AfterTheEvent();
    Form1().Start->click();
    AfterTheEvent();
    platform.Advance(60 * 60'000); // 120 Voks: 220 this month, still within the pace
    Tick();
    EXPECT_TRUE(PaceNotices(platform).empty());
    platform.Advance(40 * 60'000); // 80 more
    Tick();
    const auto told = PaceNotices(platform);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].Body.startsWith("At this pace the allowance runs out on"))
        << told[0].Body.toStdString();
}

TEST_F(DesktopNoticesTest, WithoutAPeriodThereIsNoPaceToTellOf) {
    WriteBytes("voklog.txt", AheadLog);
    StartWithPanel();
    AfterTheEvent();
    EXPECT_TRUE(platform.Notifications.empty());
}

// A call an earlier run left unfinished is told of when the window offering it is out of sight.
TEST_F(DesktopNoticesTest, AnUnfinishedCallIsToldOfOnlyWhileTheWindowIsHidden) {
    const CallRecord left{DateTime::FromParts({2026, 12, 14}, 21 * MsPerHour),
                          "Mon",
                          "14/12/26",
                          "21:00:00",
                          Band::Evening,
                          5'000,
                          125'000};
    for (const bool hidden : {false, true}) {
        WriteLogWithUnits({38});
        WriteBytes(std::string(CallRecordFileName), CallRecordText(left));
        platform.Notifications.clear();
        StartWithPanel();
        if (hidden) {
            Form1().hide();
        }
        Fire(Form1().Timer2);
        ASSERT_EQ(platform.Notifications.size(), hidden ? 1u : 0u) << hidden;
        if (hidden) {
            EXPECT_EQ(platform.Notifications[0].Summary, "Unfinished call");
        }
        EXPECT_EQ(platform.Messages.size(), 1u) << "offered all the same";
        platform.Messages.clear();
        panel.reset();
        notices.reset();
    }
}

} // namespace
} // namespace vok::ui::testing
