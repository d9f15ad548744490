// SPDX-License-Identifier: GPL-3.0-or-later
// A state file that cannot be read or written: reported once, taken as empty, and never in the
// way of a count, the new period's offer or the pace notice.
#include "core/LogEntry.h"
#include "core/StateFile.h"
#include "tests/ui/PanelFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace vok::ui::testing {
namespace {

const std::string StatePath{StateFileName};

// Tuesday 15/12/26 in monthly periods: a November call to offer a reset for, and a pace that
// runs out on 27/12/26.
const std::string Log = Header + "\r\n" +
                        TimedEntry("70", "Fri", "27/11/26", "10:00:00", "00:35:00") + "\r\n" +
                        TimedEntry("300", "Tue", "01/12/26", "00:00:00", "02:30:00") + "\r\n";

struct BadState {
    const char* name;
    std::function<void()> make;
    QString error;
    bool asNobodyOnly;
};

class StateFileFailureTest : public PanelFixture, public ::testing::WithParamInterface<BadState> {};

TEST_P(StateFileFailureTest, IsReportedOnceAndTakenAsEmpty) {
    if (GetParam().asNobodyOnly) {
        VOK_SKIP_AS_ROOT();
    }
    WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    WriteBytes("voklog.txt", Log);
    GetParam().make();
    platform.Answers = {DialogAnswer::No};
    StartWithPanel();
    Fire(Form1().Timer2);
    QCoreApplication::processEvents(); // the pace is looked at after the event
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "230") << "the count goes on";
    ASSERT_EQ(platform.Messages.size(), 1u) << "offered as if nothing had been answered";
    EXPECT_EQ(platform.Messages[0].Text,
              QStringLiteral("A new period began on 01/12/26. Reset the log now?"));
    ASSERT_EQ(platform.Notifications.size(), 1u);
    EXPECT_EQ(platform.Notifications[0].Summary, "Voks may run out early");
    Form1().ResetButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(platform.Errors, std::vector<QString>{GetParam().error}) << "reported once";
    EXPECT_EQ(platform.Messages.size(), 1u) << "remembered while the program runs";
    EXPECT_EQ(platform.Notifications.size(), 1u);
}

void WriteAnswered(mode_t mode) {
    WriteBytes(StatePath, "VokTimer state 1\r\nnewPeriodAnswered=2026-12-01\r\n");
    ::chmod(StatePath.c_str(), mode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StateFileFailureTest,
    ::testing::Values(
        BadState{"AFolderInItsPlace", [] { std::filesystem::create_directory(StatePath); },
                 "The state file 'voktimer.state' cannot be read (I/O error 21); it is taken "
                 "as empty.",
                 false},
        BadState{"Garbage", [] { WriteBytes(StatePath, std::string("\x01garbage\xff\r\n")); },
                 "'voktimer.state' is not a valid state file; it is taken as empty.", false},
        BadState{"Unreadable", [] { WriteAnswered(0); },
                 "The state file 'voktimer.state' cannot be read (File access denied); it is "
                 "taken as empty.",
                 true},
        BadState{"WriteOnly", [] { WriteAnswered(0200); },
                 "The state file 'voktimer.state' cannot be read (File access denied); it is "
                 "taken as empty.",
                 true}),
    [](const ::testing::TestParamInfo<BadState>& param) { return param.param.name; });

using StateFileReplacedTest = PanelFixture;

// Garbage is replaced by what the program notes next; a later run reads that and is quiet.
TEST_F(StateFileReplacedTest, GarbageGivesWayToTheNextNote) {
    WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    WriteBytes("voklog.txt", Log);
    WriteBytes(StatePath, "garbage\r\n");
    platform.Answers = {DialogAnswer::No};
    for (int run = 0; run < 2; ++run) {
        panel.reset();
        notices.reset();
        StartWithPanel();
        Fire(Form1().Timer2);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ReadBytes(StatePath),
              "VokTimer state 1\r\nnewPeriodAnswered=2026-12-01\r\npaceNoticeDay=2026-12-15\r\n");
    EXPECT_EQ(platform.Errors.size(), 1u) << "the first run's report only";
    EXPECT_EQ(platform.Messages.size(), 1u) << "the second run knows the answer";
    EXPECT_EQ(platform.Notifications.size(), 1u) << "and the day of the notice";
}

} // namespace
} // namespace vok::ui::testing
