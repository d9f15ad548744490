// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vok {

// Where a watched call is seen: ModemManager on the system bus, or GNOME Calls on the session
// bus.
enum class PhoneSource { Modem, Calls };

// A call's state in ModemManager's numbers (0 to 7), which GNOME Calls' are mapped to.
enum class PhoneCallState {
    Unknown = 0,
    Dialing = 1,
    RingingOut = 2,
    RingingIn = 3,
    Active = 4,
    Held = 5,
    Waiting = 6,
    Terminated = 7,
};

enum class PhoneCallDirection { Unknown, Incoming, Outgoing };

// A cellular call goes through the modem, so ModemManager sees it as well as GNOME Calls; an
// internet (SIP) call is GNOME Calls' alone.
enum class PhoneCallKind { Cellular, Internet };

// ModemManager's values as they come off the bus; anything unknown is Unknown.
PhoneCallState ModemCallState(std::int64_t value);
PhoneCallDirection ModemCallDirection(std::int64_t value);

// GNOME Calls' State as its releases 41 to 50 publish it; nothing for a number those do not
// use, which means a release whose numbers are not known.
std::optional<PhoneCallState> GnomeCallsState(std::uint64_t value);
// GNOME Calls' Protocol: "tel" is a cellular call, any other an internet call.
PhoneCallKind GnomeCallsKind(std::string_view protocol);
// Whether a GNOME Calls call with these properties is of a release whose numbers are known:
// its interface has the properties of releases 41, or 42 to 50, no more and no fewer. The bus
// names no release, and a release that renumbers its states gives its calls another shape.
bool GnomeCallsReleaseKnown(const std::set<std::string>& propertyNames);

// A call as a service lists it: its object path and what it says of it. No phone number.
struct PhoneCall {
    std::string Path;
    PhoneCallDirection Direction = PhoneCallDirection::Unknown;
    PhoneCallState State = PhoneCallState::Unknown;
    PhoneCallKind Kind = PhoneCallKind::Cellular;
};

// What the watcher tells its owner.
struct PhoneCallEvents {
    // A watched call was answered while no watched call was timed: timing starts now.
    std::function<void(PhoneSource)> Answered;
    // The last answered watched call ended: timing stops now.
    std::function<void()> Ended;
    // The service went away during an answered call: timing goes on; tell the user (once).
    std::function<void(PhoneSource)> Lost;
    // The service's release is not one whose numbers are known: it is left off (said once).
    // stillTimed: one of its calls was being timed, which now goes on until the user's Stop.
    std::function<void(PhoneSource, bool stillTimed)> Unrecognised;
};

// The rules of watched calls, fed with what each source says. Calls answered and counted
// form one timing until the last of them ends (held, waiting, a conference); a call never
// answered gives nothing; the end is Terminated or the deletion, whichever comes first.
// A cellular call is taken from ModemManager while it is there; GNOME Calls adds the rest.
class PhoneCalls {
public:
    explicit PhoneCalls(PhoneCallEvents events);

    // Whether an incoming call answered from now on is timed (the plan's choice).
    void CountIncoming(bool counted) { countIncoming_ = counted; }

    // The source appeared (or was first looked at) and listed these calls: they replace all
    // it said before.
    void Listed(PhoneSource source, const std::vector<PhoneCall>& calls);
    void Added(PhoneSource source, const PhoneCall& call);
    void StateChanged(PhoneSource source, std::string_view path, PhoneCallState state);
    void Deleted(PhoneSource source, std::string_view path);
    void Vanished(PhoneSource source);
    // The source's release is not known: off for good, its calls no longer followed.
    void NotRecognised(PhoneSource source);
    // The owner stopped the timing (the user's Stop): the calls going on are not timed again.
    void TimingStopped();

    // A watched call is being timed.
    bool Timing() const { return timing_.has_value(); }

private:
    struct Call {
        PhoneSource Source = PhoneSource::Modem;
        PhoneCallDirection Direction = PhoneCallDirection::Unknown;
        PhoneCallState State = PhoneCallState::Unknown;
        PhoneCallKind Kind = PhoneCallKind::Cellular;
        bool Answered = false;
        bool Counted = false; // answered, and timed by the rules of its answer
        bool Lost = false;    // its source went away while it was answered
    };
    struct SourceState {
        bool Up = false;  // listed and not gone since
        bool Off = false; // not recognised
    };
    using Key = std::pair<PhoneSource, std::string>;

    void Change(PhoneSource source, const std::function<void()>& change);
    void Apply(const Key& key, const PhoneCall& seen);
    void Advance(Call& call, PhoneCallState state) const;
    bool Vanish(PhoneSource source);
    bool Times(const Call& call) const;
    std::optional<PhoneSource> TimedSource() const;
    SourceState& StateOf(PhoneSource source);

    PhoneCallEvents events_;
    bool countIncoming_ = true;
    std::map<Key, Call> calls_;
    SourceState modem_;
    SourceState gnomeCalls_;
    std::optional<PhoneSource> timing_;
};

} // namespace vok
