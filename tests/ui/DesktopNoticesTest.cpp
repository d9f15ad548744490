// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"
#include "tests/ui/PanelFixture.h"

#include <QPushButton>

namespace vok::ui::testing {
namespace {

using DesktopNoticesTest = PanelFixture;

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
