// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneTiming.h"

#include "core/CallRecord.h"
#include "core/LogEntry.h"
#include "tests/ui/FormsFixture.h"
#include "tests/ui/ScriptedPhoneWatch.h"

#include <QCoreApplication>
#include <QLabel>
#include <cstddef>
#include <optional>
#include <string>

namespace vok::ui::testing {
namespace {

// The windows with the phone stack's calls timed by themselves, as the program has them, the
// services' calls told by the test.
class PhoneTimingTest : public FormsFixture {
protected:
    ~PhoneTimingTest() override { phone.reset(); }

    void StartWatching(const std::string& plan) {
        WriteBytes("vokplan.toml", plan);
        WriteBytes("voklog.txt", Header + "\r\n");
        MakeWindows();
        phone.emplace(
            Session(), platform,
            [this](const std::function<void()>& handler) { Forms().RunGuarded(handler); },
            ScriptedPhoneWatch::MakerFor(&watch));
        ShowMainWindow();
        phone->Begin();
        ASSERT_NE(watch, nullptr);
    }

    void Answer(const std::string& path) {
        watch->Calls.Added(PhoneSource::Modem, {path, PhoneCallDirection::Outgoing,
                                                PhoneCallState::Active, PhoneCallKind::Cellular});
    }
    void HangUp(const std::string& path) {
        watch->Calls.StateChanged(PhoneSource::Modem, path, PhoneCallState::Terminated);
    }
    // Moves the scripted clocks on to a time of the day, Tuesday 15 December 2026.
    void At(int hours, int minutes, int seconds) {
        const DateTime to = DateTime::FromParts(
            {2026, 12, 15}, hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond);
        platform.Advance(to.Milliseconds() - platform.Now.Milliseconds());
    }

    std::optional<PhoneTiming> phone;
    ScriptedPhoneWatch* watch = nullptr;
};

// Call A's end asks "Write this entry to log file?"; call B is answered at 17:59:30 while the
// box is open, in the Daytime band, and it is answered at 18:00:05, in the Evening band. B
// lasts 65 s from its answer: two Daytime blocks, 4 Voks.
struct AnsweredDuringBox {
    const char* Name;
    bool EndsBeforeAnswer; // B ends at 18:00:35, before the box is answered
};

class CallAnsweredDuringBox : public PhoneTimingTest,
                              public ::testing::WithParamInterface<AnsweredDuringBox> {};

TEST_P(CallAnsweredDuringBox, IsTimedFromItsAnswer) {
    const AnsweredDuringBox tested = GetParam();
    StartWatching("[phone]\nwatch = true\nask = true\n");
    At(17, 58, 30);
    Answer("/org/freedesktop/ModemManager1/Call/1");
    ASSERT_TRUE(Session().Running());
    At(17, 59, 0);
    int boxes = 0;
    platform.WhileMessageShown = [&](const ScriptedBoxes::Message&) {
        if (++boxes != 1) {
            return;
        }
        At(17, 59, 30);
        Answer("/org/freedesktop/ModemManager1/Call/2");
        if (tested.EndsBeforeAnswer) {
            At(18, 0, 35);
            HangUp("/org/freedesktop/ModemManager1/Call/2");
        } else {
            At(18, 0, 5);
        }
    };
    HangUp("/org/freedesktop/ModemManager1/Call/1");
    const std::string entryA = TimedEntry("2", "Tue", "15/12/26", "17:58:30", "00:00:30");
    ASSERT_GE(platform.Messages.size(), 1U);
    EXPECT_EQ(platform.Messages[0].Text, ConfirmText(QString::fromStdString(entryA)));
    QCoreApplication::processEvents();

    if (!tested.EndsBeforeAnswer) {
        // B is timed on, from its answer, and its record covers it.
        ASSERT_TRUE(Session().Running());
        const CallRecord& timed = Session().Call()->Record;
        EXPECT_EQ(timed.StartTime, "17:59:30");
        EXPECT_EQ(timed.Rate, Band::Daytime);
        EXPECT_EQ(timed.Source, CallSource::Modem);
        EXPECT_EQ(Form1().StartDisp->text(), QStringLiteral("17:59:30"));
        EXPECT_EQ(Form1().VokFactor->text(), QStringLiteral("Daytime"));
        const std::optional<CallRecord> kept = ReadCallRecord(Session().Files().CallRecordPath());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->StartTime, "17:59:30");
        EXPECT_EQ(kept->BootClockStartMs, timed.BootClockStartMs);
        At(18, 0, 35);
        HangUp("/org/freedesktop/ModemManager1/Call/2");
    }

    const std::string entryB = TimedEntry("4", "Tue", "15/12/26", "17:59:30", "00:01:05");
    ASSERT_EQ(platform.Messages.size(), 2U);
    EXPECT_EQ(platform.Messages[1].Text, ConfirmText(QString::fromStdString(entryB)));
    EXPECT_FALSE(Session().CallInHand());
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + entryA + "\r\n" + entryB + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(PhoneTiming, CallAnsweredDuringBox,
                         ::testing::Values(AnsweredDuringBox{"GoingOnWhenTheBoxIsAnswered", false},
                                           AnsweredDuringBox{"EndedBeforeTheBoxIsAnswered", true}),
                         [](const ::testing::TestParamInfo<AnsweredDuringBox>& row) {
                             return row.param.Name;
                         });

// A call started by hand keeps its precedence: a watched call answered while its entry is
// offered is left untimed, as one answered while it runs.
TEST_F(PhoneTimingTest, CallAnsweredDuringTheBoxOfAHandCallIsLeftAlone) {
    StartWatching("[phone]\nwatch = true\n");
    At(17, 58, 30);
    ASSERT_TRUE(Session().Start());
    At(17, 59, 0);
    platform.WhileMessageShown = [this](const ScriptedBoxes::Message&) {
        At(17, 59, 30);
        Answer("/org/freedesktop/ModemManager1/Call/2");
    };
    Session().Stop();
    platform.WhileMessageShown = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(Session().CallInHand());
    At(18, 0, 35);
    HangUp("/org/freedesktop/ModemManager1/Call/2");
    EXPECT_EQ(platform.Messages.size(), 1U);
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n" + TimedEntry("2", "Tue", "15/12/26", "17:58:30", "00:00:30") +
                  "\r\n");
}

// GNOME Calls left off (its states numbered as no known release numbers them) during a call of
// its own that is being timed: that timing goes on, and no end of it will come, so the notice
// says to press Stop; with no such call it says only that the source is left off.
struct LeftOffDuringCall {
    const char* Name;
    bool CallAnswered;
    bool StoppedByHand;
    bool GoneFirst; // GNOME Calls went during the call, and came back of a release not known
    bool StillTimed;
};

class GnomeCallsLeftOff : public PhoneTimingTest,
                          public ::testing::WithParamInterface<LeftOffDuringCall> {};

TEST_P(GnomeCallsLeftOff, SaysWhetherItsCallIsStillTimed) {
    const LeftOffDuringCall tested = GetParam();
    StartWatching("[phone]\nwatch = true\n");
    At(10, 0, 0);
    if (tested.CallAnswered) {
        watch->Calls.Added(PhoneSource::Calls,
                           {"/org/gnome/Calls/Call/1", PhoneCallDirection::Outgoing,
                            PhoneCallState::Active, PhoneCallKind::Internet});
        ASSERT_TRUE(Session().Running());
    }
    if (tested.StoppedByHand) {
        At(10, 0, 30);
        Session().Stop();
        QCoreApplication::processEvents();
        ASSERT_FALSE(Session().CallInHand());
    }
    if (tested.GoneFirst) {
        watch->Calls.Vanished(PhoneSource::Calls);
    }
    const std::size_t before = platform.Notifications.size();
    watch->Calls.NotRecognised(PhoneSource::Calls);
    ASSERT_EQ(platform.Notifications.size(), before + 1);
    const ScriptedNotifier::Notification& told = platform.Notifications.back();
    EXPECT_EQ(told.Summary, QStringLiteral("GNOME Calls is not followed"));
    const QString leftOff = QStringLiteral("Its calls' states are numbered as Vok Timer does not "
                                           "know: its calls are not timed by themselves.");
    EXPECT_EQ(told.Body,
              tested.StillTimed
                  ? leftOff + QStringLiteral(" The call is still being timed: press Stop when "
                                             "it ends.")
                  : leftOff);
    EXPECT_EQ(Session().Running(), tested.StillTimed);
}

INSTANTIATE_TEST_SUITE_P(
    PhoneTiming, GnomeCallsLeftOff,
    ::testing::Values(LeftOffDuringCall{"WithNoCall", false, false, false, false},
                      LeftOffDuringCall{"DuringItsTimedCall", true, false, false, true},
                      LeftOffDuringCall{"BackAfterGoingDuringItsTimedCall", true, false, true,
                                        true},
                      LeftOffDuringCall{"AfterItsCallWasStoppedByHand", true, true, false, false}),
    [](const ::testing::TestParamInfo<LeftOffDuringCall>& row) { return row.param.Name; });

} // namespace
} // namespace vok::ui::testing
