// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PhoneCalls.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vok {
namespace {

// Short names for the two sources the steps below come from.
constexpr PhoneSource kModem = PhoneSource::Modem;
constexpr PhoneSource kCalls = PhoneSource::Calls;
using State = PhoneCallState;
using Direction = PhoneCallDirection;

// One thing a source says, or the owner does.
struct Add {
    // A source reporting one new call, fed to Added.
    PhoneSource Source;
    PhoneCall Call;
};
// A source's whole list of calls, as at the start of watching or on its return, fed to Listed.
struct List {
    PhoneSource Source;
    std::vector<PhoneCall> Calls;
};
// A new state for the call at Path in that source; paths are told apart per source, so "/same" in
// both sources is two calls.
struct Change {
    PhoneSource Source;
    const char* Path;
    State To;
};
// The call at Path removed from that source, fed to Deleted.
struct Delete {
    PhoneSource Source;
    const char* Path;
};
// The source going away, fed to Vanished; what it listed before is kept until its next listing.
struct Vanish {
    PhoneSource Source;
};
// The source's release not being known, fed to NotRecognised.
struct Unrecognised {
    PhoneSource Source;
};
// The owner's Stop, fed to TimingStopped; no call is ended by it.
struct UserStop {};
// The owner's choice whether answered incoming calls are timed, fed to CountIncoming.
struct CountIncoming {
    bool Counted;
};
using Step = std::variant<Add, List, Change, Delete, Vanish, Unrecognised, UserStop, CountIncoming>;

// Builds a PhoneCall from path, direction, state and kind in that order; kind defaults to
// cellular, and Sip gives an outgoing internet call.
PhoneCall Out(const char* path, State state, PhoneCallKind kind = PhoneCallKind::Cellular) {
    return {path, Direction::Outgoing, state, kind};
}
PhoneCall In(const char* path, State state, PhoneCallKind kind = PhoneCallKind::Cellular) {
    return {path, Direction::Incoming, state, kind};
}
PhoneCall Sip(const char* path, State state) {
    return Out(path, state, PhoneCallKind::Internet);
}

// Any source but the modem is named calls.
const char* NameOf(PhoneSource source) {
    return source == kModem ? "modem" : "calls";
}

// Runs the steps and says what the owner was told, one word each.
std::string Told(const std::vector<Step>& steps) {
    // One word per callback: start and lost carry the source, unrecognised adds ",timed" when a
    // timed call of that source goes on; an empty result means no timing ever started.
    std::string told;
    auto note = [&](const std::string& word) { told += (told.empty() ? "" : " ") + word; };
    // The four handlers in order: timing started by a source, timing stopped, a source gone during
    // timing, and a release not recognised.
    PhoneCalls calls(
        {[&](PhoneSource s) { note(std::string("start:") + NameOf(s)); }, [&] { note("stop"); },
         [&](PhoneSource s) { note(std::string("lost:") + NameOf(s)); },
         [&](PhoneSource s, bool stillTimed) {
             note(std::string("unrecognised:") + NameOf(s) + (stillTimed ? ",timed" : ""));
         }});
    for (const Step& step : steps) {
        // The if constexpr chain picks the PhoneCalls method for the step's type; the last branch
        // takes CountIncoming, the one type left.
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, Add>) {
                    calls.Added(s.Source, s.Call);
                } else if constexpr (std::is_same_v<T, List>) {
                    calls.Listed(s.Source, s.Calls);
                } else if constexpr (std::is_same_v<T, Change>) {
                    calls.StateChanged(s.Source, s.Path, s.To);
                } else if constexpr (std::is_same_v<T, Delete>) {
                    calls.Deleted(s.Source, s.Path);
                } else if constexpr (std::is_same_v<T, Vanish>) {
                    calls.Vanished(s.Source);
                } else if constexpr (std::is_same_v<T, Unrecognised>) {
                    calls.NotRecognised(s.Source);
                } else if constexpr (std::is_same_v<T, UserStop>) {
                    calls.TimingStopped();
                } else {
                    calls.CountIncoming(s.Counted);
                }
            },
            step);
    }
    // After the last step, "(timing)" shows that timing is still running, which no callback word
    // says.
    if (calls.Timing()) {
        note("(timing)");
    }
    return told;
}

struct CallsCase {
    const char* Name;
    std::vector<Step> Steps;
    const char* Expected;
};

void Check(const std::vector<CallsCase>& cases) {
    for (const CallsCase& c : cases) {
        // The case name goes on any failure, so one test can check a whole table of cases.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Told(c.Steps), c.Expected);
    }
}

// Timing starts at the first Active, not at Dialing or ringing, and stops at whichever comes first
// of Terminated and the deletion, the later one telling nothing; a call never Active tells
// nothing; a call listed as Active or Held starts timing at once; Held between two Actives keeps
// one timing.
TEST(PhoneCallsTest, AnsweredCallsAreTimedFromTheAnswerToTheEnd) {
    Check({
        {"an outgoing call answered, then terminated",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Dialing)},
          Change{kModem, "/c/1", State::RingingOut}, Change{kModem, "/c/1", State::Active},
          Change{kModem, "/c/1", State::Terminated}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"the end is the deletion when it comes first",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Dialing)},
          Change{kModem, "/c/1", State::Active}, Delete{kModem, "/c/1"},
          Change{kModem, "/c/1", State::Terminated}},
         "start:modem stop"},
        {"answered but not ended goes on",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Dialing)},
          Change{kModem, "/c/1", State::Active}},
         "start:modem (timing)"},
        {"refused: ringing out, then terminated",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Dialing)},
          Change{kModem, "/c/1", State::RingingOut}, Change{kModem, "/c/1", State::Terminated},
          Delete{kModem, "/c/1"}},
         ""},
        {"busy: dialing, then deleted",
         {Add{kModem, Out("/c/1", State::Dialing)}, Delete{kModem, "/c/1"}},
         ""},
        {"an incoming call rung and missed",
         {Add{kModem, In("/c/2", State::RingingIn)}, Change{kModem, "/c/2", State::Terminated}},
         ""},
        {"an incoming call answered is timed by default",
         {Add{kModem, In("/c/2", State::RingingIn)}, Change{kModem, "/c/2", State::Active},
          Delete{kModem, "/c/2"}},
         "start:modem stop"},
        {"already active when watching begins",
         {List{kModem, {Out("/c/4", State::Active)}}, Delete{kModem, "/c/4"}},
         "start:modem stop"},
        {"already held when watching begins",
         {List{kModem, {Out("/c/4", State::Held)}}},
         "start:modem (timing)"},
        {"held and active again is one timing",
         {Add{kModem, Out("/c/1", State::Active)}, Change{kModem, "/c/1", State::Held},
          Change{kModem, "/c/1", State::Active}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"an internet call from GNOME Calls",
         {List{kCalls, {}}, Add{kCalls, Sip("/org/gnome/Calls/Call/1", State::Dialing)},
          Change{kCalls, "/org/gnome/Calls/Call/1", State::Active},
          Change{kCalls, "/org/gnome/Calls/Call/1", State::Terminated}},
         "start:calls stop"},
    });
}

// With counting off, answered incoming calls are not timed but outgoing ones are; a Waiting call
// and an unknown direction seen RingingIn count as incoming, while an unknown direction never
// given a state is timed; the choice taken at the answer holds, so turning counting off mid-call
// neither stops the timing nor starts it again.
TEST(PhoneCallsTest, IncomingCallsAreTimedOnlyWhenCounted) {
    Check({
        {"not counted: an answered incoming call gives nothing",
         {CountIncoming{false}, Add{kModem, In("/c/2", State::RingingIn)},
          Change{kModem, "/c/2", State::Active}, Delete{kModem, "/c/2"}},
         ""},
        {"not counted: outgoing calls are still timed",
         {CountIncoming{false}, Add{kModem, Out("/c/1", State::Dialing)},
          Change{kModem, "/c/1", State::Active}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"not counted: a waiting incoming call answered leaves nothing",
         {CountIncoming{false}, Add{kModem, In("/c/2", State::Waiting)},
          Change{kModem, "/c/2", State::Active}},
         ""},
        {"an unknown direction ringing in is incoming",
         {CountIncoming{false}, Add{kModem, {"/c/3", Direction::Unknown, State::RingingIn}},
          Change{kModem, "/c/3", State::Active}},
         ""},
        {"an unknown direction never told is timed",
         {CountIncoming{false}, Add{kModem, {"/c/3", Direction::Unknown, State::Unknown}},
          Change{kModem, "/c/3", State::Active}},
         "start:modem (timing)"},
        {"the choice at the answer holds for the call",
         {Add{kModem, In("/c/2", State::RingingIn)}, Change{kModem, "/c/2", State::Active},
          CountIncoming{false}, Change{kModem, "/c/2", State::Held},
          Change{kModem, "/c/2", State::Active}, Delete{kModem, "/c/2"}},
         "start:modem stop"},
    });
}

// Overlapping calls give the owner one start and one stop: stop comes only when the last timed
// call ends, across sources too, and a call answered after that starts a new timing.
TEST(PhoneCallsTest, CallsOverlappingAreOneTiming) {
    Check({
        {"a waiting call answered during an active one",
         {Add{kModem, Out("/c/1", State::Active)}, Add{kModem, In("/c/2", State::Waiting)},
          Change{kModem, "/c/1", State::Held}, Change{kModem, "/c/2", State::Active},
          Delete{kModem, "/c/1"}, Change{kModem, "/c/2", State::Terminated}},
         "start:modem stop"},
        {"the first ends, the second goes on",
         {Add{kModem, Out("/c/1", State::Active)}, Add{kModem, In("/c/2", State::Waiting)},
          Change{kModem, "/c/2", State::Active}, Delete{kModem, "/c/1"}},
         "start:modem (timing)"},
        {"a waiting call refused during an active one",
         {Add{kModem, Out("/c/1", State::Active)}, Add{kModem, In("/c/2", State::Waiting)},
          Delete{kModem, "/c/2"}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"a cellular and an internet call",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Active)},
          Add{kCalls, Sip("/g/1", State::Active)}, Delete{kModem, "/c/1"}, Delete{kCalls, "/g/1"}},
         "start:modem stop"},
        {"a second call after the first ended is timed again",
         {Add{kModem, Out("/c/1", State::Active)}, Delete{kModem, "/c/1"},
          Add{kModem, Out("/c/2", State::Active)}, Delete{kModem, "/c/2"}},
         "start:modem stop start:modem stop"},
    });
}

// Once the modem source has listed, the calls source's cellular calls are not timed: the modem's
// copy starts and stops the timing even when the other copy turns Active first or outlives it;
// without a modem listing the calls source times its cellular call, and a later modem listing of
// the same call adds no second start.
TEST(PhoneCallsTest, CellularCallsThroughBothSourcesAreOne) {
    Check({
        {"both see it: ModemManager's",
         {List{kModem, {}}, List{kCalls, {}}, Add{kModem, Out("/c/1", State::Dialing)},
          Add{kCalls, Out("/g/1", State::Dialing)}, Change{kCalls, "/g/1", State::Active},
          Change{kModem, "/c/1", State::Active}, Delete{kCalls, "/g/1"}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"GNOME Calls' copy outlives ModemManager's",
         {List{kModem, {}}, Add{kModem, Out("/c/1", State::Active)},
          Add{kCalls, Out("/g/1", State::Active)}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
        {"without ModemManager, GNOME Calls' cellular call counts",
         {List{kCalls, {Out("/g/1", State::Active)}}, Delete{kCalls, "/g/1"}},
         "start:calls stop"},
        {"ModemManager listing the same call later keeps one timing",
         {List{kCalls, {Out("/g/1", State::Active)}}, List{kModem, {Out("/c/1", State::Active)}},
          Delete{kModem, "/c/1"}, Delete{kCalls, "/g/1"}},
         "start:calls stop"},
    });
}

// A source gone during a timed call is told as lost once and timing goes on, its calls' later
// signals ignored, until its next listing: nothing answered, or a new ringing call at the old
// path, stops the timing, while the same call still Active carries on. Nothing is told when no
// call of it was answered, when its call was timed through the modem, or after the owner's Stop.
TEST(PhoneCallsTest, AServiceGoneDuringACallLeavesTheTimingToItsReturn) {
    Check({
        {"gone and back listing nothing",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem}, List{kModem, {}}},
         "start:modem lost:modem stop"},
        {"gone and back listing the call still active",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem},
          List{kModem, {Out("/c/1", State::Active)}}, Delete{kModem, "/c/1"}},
         "start:modem lost:modem stop"},
        {"back with a new ringing call in the old one's place",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem},
          List{kModem, {In("/c/1", State::RingingIn)}}},
         "start:modem lost:modem stop"},
        {"gone twice is told once",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem}, Vanish{kModem}},
         "start:modem lost:modem (timing)"},
        {"gone with no answered call is not told",
         {List{kModem, {Out("/c/1", State::Dialing)}}, Vanish{kModem}, List{kModem, {}}},
         ""},
        {"signals of a call gone with its service are not taken",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem}, Delete{kModem, "/c/1"},
          Change{kModem, "/c/1", State::Terminated}},
         "start:modem lost:modem (timing)"},
        {"the user's Stop while it is gone",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem}, UserStop{}, List{kModem, {}}},
         "start:modem lost:modem"},
        {"GNOME Calls gone during an internet call",
         {List{kCalls, {Sip("/g/1", State::Active)}}, Vanish{kCalls}, List{kCalls, {}}},
         "start:calls lost:calls stop"},
        {"GNOME Calls gone during a cellular call ModemManager times",
         {List{kModem, {Out("/c/1", State::Active)}}, List{kCalls, {Out("/g/1", State::Active)}},
          Vanish{kCalls}, Delete{kModem, "/c/1"}},
         "start:modem stop"},
    });
}

// The owner's Stop ends timing without a stop word; the call it covered stays untimed through
// Held, Active and a new listing, but another call answered later starts a new timing.
TEST(PhoneCallsTest, TheUsersStopEndsTheTimingNotTheCall) {
    Check({
        {"the call goes on untimed",
         {Add{kModem, Out("/c/1", State::Active)}, UserStop{}, Change{kModem, "/c/1", State::Held},
          Change{kModem, "/c/1", State::Active}, Delete{kModem, "/c/1"}},
         "start:modem"},
        {"a call answered after the Stop is timed",
         {Add{kModem, Out("/c/1", State::Active)}, UserStop{},
          Add{kModem, In("/c/2", State::Waiting)}, Change{kModem, "/c/2", State::Active},
          Delete{kModem, "/c/1"}, Delete{kModem, "/c/2"}},
         "start:modem start:modem stop"},
        {"the call listed again after its service came back stays untimed",
         {List{kModem, {Out("/c/1", State::Active)}}, Vanish{kModem}, UserStop{},
          List{kModem, {Out("/c/1", State::Active)}}},
         "start:modem lost:modem"},
    });
}

// After NotRecognised, told once per source, that source's calls start no timing; a call of it
// already timed adds ",timed" and keeps timing until the owner's Stop, its deletion no longer
// ending it. The same happens when the source returns from being gone with an unknown release. A
// cellular call timed through the modem is unaffected, and the modem source goes on timing.
TEST(PhoneCallsTest, AnUnrecognisedReleaseIsLeftOffAndSaidOnce) {
    Check({
        {"no call of it is timed",
         {List{kCalls, {}}, Unrecognised{kCalls}, Add{kCalls, Sip("/g/1", State::Active)}},
         "unrecognised:calls"},
        {"said once",
         {Unrecognised{kCalls}, Unrecognised{kCalls}, List{kCalls, {Sip("/g/1", State::Active)}}},
         "unrecognised:calls"},
        {"a call timed goes on until the user's Stop",
         {List{kCalls, {Sip("/g/1", State::Active)}}, Unrecognised{kCalls}, Delete{kCalls, "/g/1"}},
         "start:calls unrecognised:calls,timed (timing)"},
        {"after the Stop, another source's call is timed",
         {List{kCalls, {Sip("/g/1", State::Active)}}, Unrecognised{kCalls}, UserStop{},
          Add{kModem, Out("/c/1", State::Active)}},
         "start:calls unrecognised:calls,timed start:modem (timing)"},
        {"back of a release not known after it went during its call",
         {List{kCalls, {Sip("/g/1", State::Active)}}, Vanish{kCalls}, Vanish{kCalls},
          Unrecognised{kCalls}},
         "start:calls lost:calls unrecognised:calls,timed (timing)"},
        {"a call of it answered but not timed is not said to be",
         {List{kCalls, {Sip("/g/1", State::Active)}}, UserStop{}, Unrecognised{kCalls}},
         "start:calls unrecognised:calls"},
        {"a cellular call it shares with ModemManager is timed from ModemManager",
         {List{kModem, {Out("/c/1", State::Active)}}, List{kCalls, {Out("/g/1", State::Active)}},
          Unrecognised{kCalls}, Delete{kModem, "/c/1"}},
         "start:modem unrecognised:calls stop"},
        {"ModemManager goes on",
         {Unrecognised{kCalls}, Add{kModem, Out("/c/1", State::Active)}, Delete{kModem, "/c/1"}},
         "unrecognised:calls start:modem stop"},
    });
}

// Raw integers from the sources map to call states and directions; modem values it does not know
// become Unknown, down to the int64 extremes.
TEST(PhoneCallsTest, ValuesOffTheBusAreReadWithoutTrust) {
    struct ModemCase {
        std::int64_t Value;
        State Expected;
    };
    const ModemCase states[] = {
        {0, State::Unknown},
        {1, State::Dialing},
        {3, State::RingingIn},
        {4, State::Active},
        {6, State::Waiting},
        {7, State::Terminated},
        {8, State::Unknown},
        {-1, State::Unknown},
        {std::numeric_limits<std::int64_t>::min(), State::Unknown},
        {std::numeric_limits<std::int64_t>::max(), State::Unknown},
    };
    for (const ModemCase& c : states) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ModemCallState(c.Value), c.Expected);
    }
    struct DirectionCase {
        std::int64_t Value;
        Direction Expected;
    };
    const DirectionCase directions[] = {
        {0, Direction::Unknown}, {1, Direction::Incoming}, {2, Direction::Outgoing},
        {3, Direction::Unknown}, {-2, Direction::Unknown},
    };
    for (const DirectionCase& c : directions) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ModemCallDirection(c.Value), c.Expected);
    }
    struct GnomeCallsCase {
        std::uint64_t Value;
        std::optional<State> Expected;
    };
    // Unlike the modem's, the calls source's unknown values give no state at all rather than
    // Unknown, while 0 is Unknown itself.
    const GnomeCallsCase callsStates[] = {
        {0, State::Unknown},    {1, State::Active},
        {2, State::Held},       {3, State::Dialing},
        {4, State::RingingOut}, {5, State::RingingIn},
        {6, State::Waiting},    {7, State::Terminated},
        {8, std::nullopt},      {std::numeric_limits<std::uint64_t>::max(), std::nullopt},
    };
    for (const GnomeCallsCase& c : callsStates) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(GnomeCallsState(c.Value), c.Expected);
    }
    // Only "tel" is cellular; any other protocol, the empty one included, is an internet call.
    EXPECT_EQ(GnomeCallsKind("tel"), PhoneCallKind::Cellular);
    EXPECT_EQ(GnomeCallsKind("sip"), PhoneCallKind::Internet);
    EXPECT_EQ(GnomeCallsKind("sips"), PhoneCallKind::Internet);
    EXPECT_EQ(GnomeCallsKind(""), PhoneCallKind::Internet);
}

// A calls-source release is known only when its call's property set equals one of the two sets
// below exactly; one property more or fewer, or none, is not known.
TEST(PhoneCallsTest, GnomeCallsReleasesAreKnownByTheirCallsShape) {
    struct ReleaseCase {
        const char* Name;
        std::set<std::string> Properties;
        bool Known;
    };
    const std::set<std::string> release44 = {"CanDtmf",   "DisplayName", "Encrypted", "Hints", "Id",
                                             "ImagePath", "Inbound",     "Protocol",  "State"};
    std::set<std::string> more = release44;
    more.insert("Transferable");
    std::set<std::string> fewer = release44;
    fewer.erase("Protocol");
    const ReleaseCase cases[] = {
        {"42 to 50", release44, true},
        {"41", {"DisplayName", "Encrypted", "Id", "Inbound", "Protocol", "State"}, true},
        {"one more property", more, false},
        {"one fewer", fewer, false},
        {"nothing", {}, false},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GnomeCallsReleaseKnown(c.Properties), c.Known);
    }
}

// A change for a path never added or listed is ignored; an Unknown state keeps the call Active;
// the same path in two sources is two calls, so deleting the modem's leaves the internet call
// timed.
TEST(PhoneCallsTest, StateChangesOfCallsNotSeenAreNotTaken) {
    Check({
        {"a state change before the call is seen",
         {List{kModem, {}}, Change{kModem, "/c/9", State::Active}},
         ""},
        {"an unknown state keeps the last known",
         {Add{kModem, Out("/c/1", State::Active)}, Change{kModem, "/c/1", State::Unknown}},
         "start:modem (timing)"},
        {"the same path from another source is another call",
         {List{kModem, {}}, Add{kModem, Out("/same", State::Active)},
          Add{kCalls, Sip("/same", State::Active)}, Delete{kModem, "/same"}},
         "start:modem (timing)"},
    });
}

} // namespace
} // namespace vok
