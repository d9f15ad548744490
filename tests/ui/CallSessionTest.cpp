// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/CallSession.h"

#include "core/CallRecord.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/StateFile.h"
#include "tests/ui/FormsFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vok::ui::testing {
namespace {

const std::string LoggedLine = "38     Mon   14/12/26   10:00:00   00:01:00";

// An observer that writes down every event it is told, in order, into heard.
struct HeardEvents : SessionObserver {
    explicit HeardEvents(std::vector<std::string>& heard) : Heard(heard) {}
    void SessionChanged() override { Heard.push_back("SessionChanged"); }
    void StartingAfresh() override { Heard.push_back("StartingAfresh"); }
    void LogTallied() override { Heard.push_back("LogTallied"); }
    void PlanFailed() override { Heard.push_back("PlanFailed"); }
    void CallStarted() override { Heard.push_back("CallStarted"); }
    void CallTicked(const CallUse& use) override {
        Heard.push_back("CallTicked " + std::to_string(use.VoksUsed));
    }
    void CallStopped() override { Heard.push_back("CallStopped"); }
    void CallEnded() override { Heard.push_back("CallEnded"); }
    void UnfinishedCallFound() override { Heard.push_back("UnfinishedCallFound"); }
    std::vector<std::string>& Heard;
};

// The session alone, in a fresh folder on the scripted platform's clocks (Tuesday 15 December
// 2026, 10:40), with a window that writes down what it is told and asked, in order, among
// what the session tells its observers.
class CallSessionTest : public ::testing::Test, public SessionWindow, public ErrorReport {
protected:
    CallSessionTest() : previousFolder_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
        platform.Now = DateTime::FromParts({2026, 12, 15}, 10 * MsPerHour + 40 * MsPerMinute);
        WriteBytes("voklog.txt", Header + "\r\n" + LoggedLine + "\r\n");
        session.ShowIn(*this);
        session.Watch(events_);
    }
    ~CallSessionTest() override {
        session.Unwatch(events_);
        std::filesystem::current_path(previousFolder_);
    }

    void ReportError(const QString& text) override {
        Heard.push_back("ReportError " + text.toStdString());
    }
    void WarnLogMissing() override { Heard.push_back("WarnLogMissing"); }
    void WarnOldLogMissing() override { Heard.push_back("WarnOldLogMissing"); }
    // As the main window: the stopped call's figures, in its texts.
    std::string EntryShown(const ClockReading& stoppedAt) override {
        Heard.push_back("EntryShown");
        const CallUse use = session.TickAt(stoppedAt.BootClockMs);
        const CallRecord& call = session.Call()->Record;
        return TimedEntry(std::to_string(use.VoksUsed), call.Day, call.Date, call.StartTime,
                          use.Elapsed);
    }
    bool EntryWanted(const std::string& entry) override {
        Heard.push_back("EntryWanted " + entry);
        if (WhileAsked) {
            WhileAsked();
        }
        return Answer();
    }
    bool UnfinishedEntryWanted(const std::string& entry) override {
        Heard.push_back("UnfinishedEntryWanted " + entry);
        return Answer();
    }

    bool Answer() {
        const bool yes = Answers.empty() || Answers.front();
        if (!Answers.empty()) {
            Answers.pop_front();
        }
        return yes;
    }

    ScriptedPlatform platform;
    CallSession session{platform, *this};
    std::vector<std::string> Heard;
    std::deque<bool> Answers; // the coming questions' answers; Yes when none is left
    std::function<void()> WhileAsked;

private:
    test::TempFolder folder_;
    std::filesystem::path previousFolder_;
    HeardEvents events_{Heard};
};

// What each operation tells and asks, in order, from the stage it starts at.
struct OperationCase {
    const char* Name;
    bool Running; // the stage: a call started ten seconds before, else idle after a count
    std::function<void(CallSession&)> Operation;
    std::vector<std::string> Heard;
};

void PrintTo(const OperationCase& tested, std::ostream* out) {
    *out << tested.Name;
}

const std::string Entry = "2     Tue   15/12/26   10:40:00   00:00:10";

class CallSessionOperationTest : public CallSessionTest,
                                 public ::testing::WithParamInterface<OperationCase> {};

TEST_P(CallSessionOperationTest, TellsAndAsksInOrder) {
    const OperationCase& tested = GetParam();
    session.Tally();
    if (tested.Running) {
        ASSERT_TRUE(session.Start());
        platform.Advance(10'000);
    }
    Heard.clear();
    tested.Operation(session);
    EXPECT_EQ(Heard, tested.Heard);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CallSessionOperationTest,
    ::testing::Values(
        OperationCase{
            "Start",
            false,
            [](CallSession& s) { EXPECT_TRUE(s.Start()); },
            {"StartingAfresh", "LogTallied", "SessionChanged", "CallStarted", "SessionChanged"}},
        // A call in hand is left alone, whoever started it.
        OperationCase{
            "StartDuringACall", true, [](CallSession& s) { EXPECT_FALSE(s.Start()); }, {}},
        OperationCase{"Tick",
                      true,
                      [](CallSession& s) { s.TickAt(s.Call()->Record.BootClockStartMs + 70'000); },
                      {"CallTicked 4"}},
        OperationCase{"StopAsking",
                      true,
                      [](CallSession& s) { s.Stop(); },
                      {"CallStopped", "EntryShown", "CallTicked 2", "EntryWanted " + Entry,
                       "LogTallied", "SessionChanged", "SessionChanged", "CallEnded"}},
        // As a watched call's end with ask = false: logged as if Yes were answered.
        OperationCase{"StopWithoutAsking",
                      true,
                      [](CallSession& s) { s.Stop(false); },
                      {"CallStopped", "EntryShown", "CallTicked 2", "LogTallied", "SessionChanged",
                       "SessionChanged", "CallEnded"}},
        OperationCase{"StopWithoutACall", false, [](CallSession& s) { s.Stop(); }, {}},
        OperationCase{"Hush", true, [](CallSession& s) { s.Hush(); }, {"SessionChanged"}},
        OperationCase{"StartAfresh",
                      false,
                      [](CallSession& s) { s.StartAfresh(); },
                      {"StartingAfresh", "LogTallied", "SessionChanged"}},
        OperationCase{"EntryByHand",
                      false,
                      [](CallSession& s) { s.OfferEntry(LoggedLine); },
                      {"EntryWanted " + LoggedLine}}),
    [](const auto& tested) { return std::string(tested.param.Name); });

// What the session says of itself at each stage of a call, for the windows and followers.
TEST_F(CallSessionTest, HoldsTheCallsStateThroughItsStages) {
    session.Tally();
    EXPECT_EQ(session.VoksLeft(), 562);
    ASSERT_TRUE(session.Start());
    // A plan saved during the call counts from the count after its Stop.
    WriteBytes("vokplan.toml", "warn_below = 100\n");
    platform.Advance(65'000);
    using Stage = std::tuple<std::string, bool, bool, bool, std::int64_t, int>;
    std::vector<Stage> seen;
    const auto look = [this, &seen](const std::string& name) {
        const std::optional<CallStatus> status = session.CurrentStatus();
        ASSERT_TRUE(status);
        const bool hasCall = status->Call.has_value();
        seen.emplace_back(name, session.Running(), session.CallInHand(),
                          hasCall && status->Call->Stopped(),
                          hasCall ? status->Call->ElapsedMs : -1, session.TariffOnShow().WarnBelow);
    };
    look("running");
    WhileAsked = [&look] { look("offered"); };
    platform.Advance(5'000); // the question stays open a while
    session.Stop();
    look("ended");
    // name, running, in hand, shown stopped, elapsed, warning threshold in force
    EXPECT_EQ(seen, (std::vector<Stage>{{"running", true, true, false, 65'000, 10},
                                        {"offered", false, true, true, 70'000, 10},
                                        {"ended", false, false, false, -1, 100}}));
    // Two started minutes of daytime, counted once: the entry is the log's now.
    EXPECT_EQ(session.VoksLeft(), 562 - 2 * 2);
}

// A Stop from another source while Stop's own question is open is no second Stop: the entry
// is offered once, and logged once on its answer.
TEST_F(CallSessionTest, StopsOnceWhileItsQuestionIsOpen) {
    session.Tally();
    ASSERT_TRUE(session.Start());
    platform.Advance(10'000);
    WhileAsked = [this] {
        WhileAsked = nullptr;
        session.Stop(false);
    };
    Heard.clear();
    session.Stop();
    EXPECT_EQ(std::count(Heard.begin(), Heard.end(), "EntryWanted " + Entry), 1);
    EXPECT_EQ(std::count(Heard.begin(), Heard.end(), "CallEnded"), 1);
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + LoggedLine + "\r\n" + Entry + "\r\n");
    EXPECT_FALSE(session.CallInHand());
}

// Any source of calls starts and stops one through the session: the window shows it as it
// shows a call of its own buttons, and the call's life is the same.
struct SourceCase {
    const char* Name;
    std::function<void(TForm1&, CallSession&)> Start;
    std::function<void(TForm1&, CallSession&)> Stop;
    int Questions; // Stop's "Write this entry to log file?"
};

void PrintTo(const SourceCase& tested, std::ostream* out) {
    *out << tested.Name;
}

class CallSourceTest : public FormsFixture, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(CallSourceTest, TheWindowShowsTheCallWhoeverStartsAndStopsIt) {
    const SourceCase& tested = GetParam();
    WriteLogWithUnits({38});
    StartProgram();
    tested.Start(Form1(), Session());
    EXPECT_TRUE(Form1().Timer1->isActive());
    EXPECT_EQ(Form1().StartDisp->text(), "10:40:00");
    EXPECT_EQ(Form1().VokFactor->text(), "Daytime");
    EXPECT_FALSE(Form1().Start->isEnabled());
    EXPECT_TRUE(Form1().StopButton->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(std::string(CallRecordFileName)));
    platform.Advance(65'000);
    Tick();
    EXPECT_EQ(Form1().VoksUsed->text(), "4");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "558");

    platform.Messages.clear();
    platform.Answers = {DialogAnswer::Yes};
    tested.Stop(Form1(), Session());
    const std::string entry = "4     Tue   15/12/26   10:40:00   00:01:05";
    EXPECT_EQ(platform.Messages.size(), static_cast<std::size_t>(tested.Questions));
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + LoggedLine + "\r\n" + entry + "\r\n");
    EXPECT_FALSE(Form1().Timer1->isActive());
    EXPECT_TRUE(Form1().Start->isEnabled());
    EXPECT_FALSE(Form1().StopButton->isEnabled());
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "558");
    EXPECT_FALSE(std::filesystem::exists(std::string(CallRecordFileName)));
    EXPECT_FALSE(Session().CallInHand());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CallSourceTest,
    ::testing::Values(
        SourceCase{"Buttons", [](TForm1& form, CallSession&) { form.Start->click(); },
                   [](TForm1& form, CallSession&) { form.StopButton->click(); }, 1},
        SourceCase{"SessionAsking",
                   [](TForm1&, CallSession& session) { EXPECT_TRUE(session.Start()); },
                   [](TForm1&, CallSession& session) { session.Stop(true); }, 1},
        SourceCase{"SessionWithoutAsking",
                   [](TForm1&, CallSession& session) { EXPECT_TRUE(session.Start()); },
                   [](TForm1&, CallSession& session) { session.Stop(false); }, 0}),
    [](const auto& tested) { return std::string(tested.param.Name); });

using CallInHandTest = FormsFixture;

// A call started by hand is the user's: a start from elsewhere meanwhile leaves it alone, and
// the user's Stop ends it with its own figures.
TEST_F(CallInHandTest, IsNotStartedAgainFromElsewhere) {
    WriteLogWithUnits({38});
    StartProgram();
    Form1().Start->click();
    platform.Advance(30'000);
    EXPECT_FALSE(Session().Start());
    EXPECT_EQ(Form1().StartDisp->text(), "10:40:00");
    platform.Advance(35'000);
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + LoggedLine + "\r\n" +
                                           "4     Tue   15/12/26   10:40:00   00:01:05\r\n");
}

using StartOrderTest = FormsFixture;

// A follower of the session hears of a call before its first figures: the main window's tick
// at Start waits until every observer has heard of the start, and still comes within it.
TEST_F(StartOrderTest, ObserversHearTheStartBeforeTheFirstTick) {
    WriteLogWithUnits({38});
    StartProgram();
    std::vector<std::string> heard;
    HeardEvents after{heard};
    Session().Watch(after);
    Form1().Start->click();
    Session().Unwatch(after);
    EXPECT_EQ(heard, (std::vector<std::string>{"StartingAfresh", "LogTallied", "SessionChanged",
                                               "CallStarted", "CallTicked 0", "SessionChanged",
                                               "SessionChanged"}));
    EXPECT_EQ(Form1().TimeNow->text(), "10:40:00");
    EXPECT_EQ(Form1().VoksLeftAfter->text(), "562");
}

// An observer that fails at one event, and one after it that writes down what it hears.
struct FailingObserver : SessionObserver {
    explicit FailingObserver(std::string failAt) : FailAt(std::move(failAt)) {}
    void Fail(const char* event) const {
        if (FailAt == event) {
            throw VokError("The follower failed");
        }
    }
    void LogTallied() override { Fail("LogTallied"); }
    void CallStarted() override { Fail("CallStarted"); }
    void SessionChanged() override { Fail("SessionChanged"); }
    std::string FailAt;
};

struct HearingObserver : SessionObserver {
    void CallStarted() override { Heard.emplace_back("CallStarted"); }
    void CallEnded() override { Heard.emplace_back("CallEnded"); }
    std::vector<std::string> Heard;
};

struct FailingObserverCase {
    const char* FailAt;
    bool ByStop; // the failure comes in Stop, else in Start
};

void PrintTo(const FailingObserverCase& tested, std::ostream* out) {
    *out << tested.FailAt << (tested.ByStop ? " at Stop" : " at Start");
}

class FailingObserverTest : public FormsFixture,
                            public ::testing::WithParamInterface<FailingObserverCase> {};

// One follower's failure is reported once and is its own: the followers after it hear of the
// call all the same, and the window stays in step with the session, so the next call can be
// started.
TEST_P(FailingObserverTest, LeavesTheOthersAndTheWindowInStep) {
    const FailingObserverCase& tested = GetParam();
    WriteLogWithUnits({38});
    StartProgram();
    if (tested.ByStop) {
        Form1().Start->click();
        platform.Advance(65'000);
    }
    FailingObserver failing{tested.FailAt};
    HearingObserver after;
    Session().Watch(failing);
    Session().Watch(after);
    platform.Answers = {DialogAnswer::Yes};
    (tested.ByStop ? Form1().StopButton : Form1().Start)->click();
    Session().Unwatch(failing);
    Session().Unwatch(after);
    QCoreApplication::processEvents(); // reported once the click is through
    EXPECT_EQ(platform.Errors, std::vector<QString>{QStringLiteral("The follower failed.")});
    EXPECT_EQ(after.Heard, std::vector<std::string>{tested.ByStop ? "CallEnded" : "CallStarted"});
    EXPECT_EQ(Session().CallInHand(), !tested.ByStop);
    EXPECT_EQ(Form1().Start->isEnabled(), tested.ByStop);
    EXPECT_EQ(Form1().StopButton->isEnabled(), !tested.ByStop);
    EXPECT_EQ(Form1().Timer1->isActive(), !tested.ByStop);
    if (tested.ByStop) {
        EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + LoggedLine + "\r\n" +
                                               "4     Tue   15/12/26   10:40:00   00:01:05\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Events, FailingObserverTest,
                         ::testing::Values(FailingObserverCase{"CallStarted", false},
                                           FailingObserverCase{"SessionChanged", false},
                                           FailingObserverCase{"LogTallied", true},
                                           FailingObserverCase{"SessionChanged", true}),
                         [](const auto& tested) {
                             return std::string(tested.param.FailAt) +
                                    (tested.param.ByStop ? "AtStop" : "AtStart");
                         });

// A question that resets the log, answered Yes while a call was started from elsewhere (as the
// phone stack's watcher starts one whenever a call is answered).
struct QuestionCase {
    const char* Name;
    bool NewPeriod; // the new-period offer at start-up, else Reset Log's question
    QString Question;
};

void PrintTo(const QuestionCase& tested, std::ostream* out) {
    *out << tested.Name;
}

class CallDuringQuestionTest : public FormsFixture,
                               public ::testing::WithParamInterface<QuestionCase> {};

// The log stays as the call found it and the window keeps showing the call, whose entry Stop
// logs; a new period is offered again once the call is through.
TEST_P(CallDuringQuestionTest, ResetsNothingUnderTheCall) {
    const QuestionCase& tested = GetParam();
    const std::string november = TimedEntry("40", "Mon", "30/11/26", "10:00:00", "00:20:00");
    const std::string log = Header + "\r\n" + november + "\r\n";
    WriteBytes("voklog.txt", log);
    if (tested.NewPeriod) {
        WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    }
    platform.WhileMessageShown = [this, &tested](const ScriptedBoxes::Message& shown) {
        if (shown.Text == tested.Question && !Session().CallInHand()) {
            EXPECT_TRUE(Session().Start());
            platform.Advance(65'000);
            Tick();
        }
    };
    platform.Answers = {DialogAnswer::Yes};
    StartProgram();
    Fire(Form1().Timer2);
    if (!tested.NewPeriod) {
        Form1().ResetLog->click();
    }
    platform.WhileMessageShown = nullptr;
    ASSERT_TRUE(Session().Running());
    EXPECT_EQ(ReadBytes("voklog.txt"), log);
    EXPECT_FALSE(std::filesystem::exists("voklog.old"));
    EXPECT_EQ(Form1().StartDisp->text(), "10:40:00");
    EXPECT_EQ(Form1().VokFactor->text(), "Daytime");

    platform.Messages.clear();
    platform.Answers = {DialogAnswer::Yes, DialogAnswer::Yes};
    Form1().StopButton->click();
    const std::string entry = "4     Tue   15/12/26   10:40:00   00:01:05";
    std::vector<QString> asked{ConfirmText(QString::fromStdString(entry))};
    if (tested.NewPeriod) {
        asked.push_back(tested.Question);
        asked.emplace_back("Old Log file not found");
    }
    std::vector<QString> texts;
    for (const auto& message : platform.Messages) {
        texts.push_back(message.Text);
    }
    EXPECT_EQ(texts, asked);
    // The new period keeps its own entries, the call's among them.
    EXPECT_EQ(ReadBytes("voklog.txt"),
              tested.NewPeriod ? Header + "\r\n" + entry + "\r\n" : log + entry + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Questions, CallDuringQuestionTest,
    ::testing::Values(QuestionCase{"ResetLog", false,
                                   QStringLiteral("Are you SURE you want to reset the log file?")},
                      QuestionCase{
                          "NewPeriod", true,
                          QStringLiteral("A new period began on 01/12/26. Reset the log now?")}),
    [](const auto& tested) { return std::string(tested.param.Name); });

using WholeCallDuringQuestionTest = FormsFixture;

// A call timed and logged from elsewhere while the new period's question is open at an idle
// count (the phone stack's watcher starts and stops calls by themselves): the question's Yes
// still resets the log, keeping the new period's entries with the call's, and is noted.
TEST_F(WholeCallDuringQuestionTest, LeavesTheNewPeriodsAnswerInForce) {
    const std::string november = TimedEntry("40", "Mon", "30/11/26", "10:00:00", "00:20:00");
    WriteBytes("voklog.txt", Header + "\r\n" + november + "\r\n");
    StartProgram();
    Fire(Form1().Timer2);
    // A period from now on: the next idle count offers it.
    WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    const QString question = QStringLiteral("A new period began on 01/12/26. Reset the log now?");
    platform.WhileMessageShown = [this, &question](const ScriptedBoxes::Message& shown) {
        if (shown.Text == question && !Session().CallInHand()) {
            EXPECT_TRUE(Session().Start());
            platform.Advance(65'000);
            Session().Stop(false);
        }
    };
    platform.Answers = {DialogAnswer::Yes};
    Form1().ResetButton->click();
    platform.WhileMessageShown = nullptr;
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n" + "4     Tue   15/12/26   10:40:00   00:01:05\r\n");
    EXPECT_EQ(ReadBytes(std::string(StateFileName)),
              "VokTimer state 1\r\nnewPeriodAnswered=2026-12-01\r\n");
}

using StartDuringStartTest = FormsFixture;

// A call started from elsewhere while Start's own count asks about the missing log (the phone
// stack's watcher starts one whenever a call is answered) is the call in hand: the button's
// Start leaves it alone, and its record goes with its entry.
TEST_F(StartDuringStartTest, TimesOneCall) {
    StartProgram();
    std::filesystem::remove("voklog.txt");
    bool startedFromElsewhere = false;
    platform.WhileMessageShown = [this, &startedFromElsewhere](const ScriptedBoxes::Message&) {
        if (!startedFromElsewhere) {
            startedFromElsewhere = true;
            EXPECT_TRUE(Session().Start(CallSource::Modem));
        }
    };
    Form1().Start->click();
    platform.WhileMessageShown = nullptr;
    ASSERT_TRUE(startedFromElsewhere);
    EXPECT_EQ(Session().Call()->Record.Source, CallSource::Modem);
    platform.Advance(65'000);
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click();
    EXPECT_EQ(platform.Errors, std::vector<QString>{});
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n" + "4     Tue   15/12/26   10:40:00   00:01:05\r\n");
    EXPECT_FALSE(std::filesystem::exists(std::string(CallRecordFileName)));
}

using CallDuringDialogTest = FormsFixture;

// A call started from elsewhere while the add unlogged call dialog or the call log window is
// open: once it closes, the window shows the call's units left now, not those at its start.
TEST_F(CallDuringDialogTest, ShowsTheCallsFiguresOnceItCloses) {
    WriteLogWithUnits({38});
    StartProgram();
    for (const bool callLog : {false, true}) {
        SCOPED_TRACE(callLog ? "call log window" : "add unlogged call dialog");
        const auto startElsewhere = [this] {
            EXPECT_TRUE(Session().Start());
            platform.Advance(65'000);
        };
        callLog ? ViewLog(startElsewhere) : AddUnlogged(startElsewhere);
        EXPECT_EQ(Form1().VoksLeftDisp->text(), "562");
        EXPECT_EQ(Form1().VoksLeftAfter->text(), "558");
        EXPECT_EQ(Form1().Label11->text(), "9:18");
        platform.Answers = {DialogAnswer::No};
        Form1().StopButton->click();
    }
}

} // namespace
} // namespace vok::ui::testing
