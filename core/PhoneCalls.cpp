// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PhoneCalls.h"

#include <algorithm>

namespace vok {

PhoneCallState ModemCallState(std::int64_t value) {
    if (value < 0 || value > static_cast<std::int64_t>(PhoneCallState::Terminated)) {
        return PhoneCallState::Unknown;
    }
    return static_cast<PhoneCallState>(value);
}

PhoneCallDirection ModemCallDirection(std::int64_t value) {
    switch (value) {
    case 1:
        return PhoneCallDirection::Incoming;
    case 2:
        return PhoneCallDirection::Outgoing;
    default:
        return PhoneCallDirection::Unknown;
    }
}

std::optional<PhoneCallState> GnomeCallsState(std::uint64_t value) {
    // 0 unknown, 1 active, 2 held, 3 dialing, 4 alerting, 5 incoming, 6 waiting, 7 disconnected
    // (4 and 6 no longer sent since 42, but kept in the numbering).
    switch (value) {
    case 0:
        return PhoneCallState::Unknown;
    case 1:
        return PhoneCallState::Active;
    case 2:
        return PhoneCallState::Held;
    case 3:
        return PhoneCallState::Dialing;
    case 4:
        return PhoneCallState::RingingOut;
    case 5:
        return PhoneCallState::RingingIn;
    case 6:
        return PhoneCallState::Waiting;
    case 7:
        return PhoneCallState::Terminated;
    default:
        return std::nullopt;
    }
}

PhoneCallKind GnomeCallsKind(std::string_view protocol) {
    return protocol == "tel" ? PhoneCallKind::Cellular : PhoneCallKind::Internet;
}

bool GnomeCallsReleaseKnown(const std::set<std::string>& propertyNames) {
    // From GNOME Calls' own src/dbus/org.gnome.Calls.Call.xml, release by release.
    static const std::set<std::string> release41 = {"DisplayName", "Encrypted", "Id",
                                                    "Inbound",     "Protocol",  "State"};
    static const std::set<std::string> release42 = {"CanDtmf", "DisplayName", "Encrypted",
                                                    "Hints",   "Id",          "ImagePath",
                                                    "Inbound", "Protocol",    "State"};
    return propertyNames == release41 || propertyNames == release42;
}

namespace {

bool IsAnswered(PhoneCallState state) {
    return state == PhoneCallState::Active || state == PhoneCallState::Held;
}

// A call's direction when its source could not say: ringing in or waiting is incoming,
// dialling or ringing out outgoing.
PhoneCallDirection DirectionFromState(PhoneCallState state) {
    switch (state) {
    case PhoneCallState::RingingIn:
    case PhoneCallState::Waiting:
        return PhoneCallDirection::Incoming;
    case PhoneCallState::Dialing:
    case PhoneCallState::RingingOut:
        return PhoneCallDirection::Outgoing;
    default:
        return PhoneCallDirection::Unknown;
    }
}

} // namespace

PhoneCalls::PhoneCalls(PhoneCallEvents events) : events_(std::move(events)) {}

PhoneCalls::SourceState& PhoneCalls::StateOf(PhoneSource source) {
    return source == PhoneSource::Modem ? modem_ : gnomeCalls_;
}

bool PhoneCalls::Times(const Call& call) const {
    // GNOME Calls republishes the modem's calls: while ModemManager is there, they are its.
    return call.Counted && !(call.Source == PhoneSource::Calls &&
                             call.Kind == PhoneCallKind::Cellular && modem_.Up);
}

std::optional<PhoneSource> PhoneCalls::TimedSource() const {
    for (const auto& [key, call] : calls_) {
        if (Times(call)) {
            return call.Source;
        }
    }
    return std::nullopt;
}

void PhoneCalls::Change(PhoneSource source, const std::function<void()>& change) {
    if (StateOf(source).Off) {
        return;
    }
    change();
    const std::optional<PhoneSource> timed = TimedSource();
    if (!timing_ && timed) {
        timing_ = timed;
        if (events_.Answered) {
            events_.Answered(*timed);
        }
    } else if (timing_ && !timed) {
        timing_.reset();
        if (events_.Ended) {
            events_.Ended();
        }
    }
}

void PhoneCalls::Advance(Call& call, PhoneCallState state) const {
    if (state == PhoneCallState::Unknown) {
        return;
    }
    if (call.Direction == PhoneCallDirection::Unknown) {
        call.Direction = DirectionFromState(state);
    }
    if (IsAnswered(state) && !call.Answered) {
        call.Answered = true;
        // A call whose direction is still unknown is timed as an outgoing one: a call
        // charged and left out would leave the allowance short.
        call.Counted = call.Direction != PhoneCallDirection::Incoming || countIncoming_;
    }
    call.State = state;
}

void PhoneCalls::Apply(const Key& key, const PhoneCall& seen) {
    auto found = calls_.find(key);
    if (found != calls_.end() && found->second.Lost) {
        // Listed again by a service that went away: the same call if it is still answered,
        // else a new one in its place.
        if (IsAnswered(seen.State)) {
            found->second.Lost = false;
        } else {
            calls_.erase(found);
            found = calls_.end();
        }
    }
    if (found == calls_.end()) {
        Call call;
        call.Source = key.first;
        found = calls_.emplace(key, call).first;
    }
    Call& call = found->second;
    if (call.Direction == PhoneCallDirection::Unknown) {
        call.Direction = seen.Direction;
    }
    call.Kind = seen.Kind;
    Advance(call, seen.State);
    if (call.State == PhoneCallState::Terminated) {
        calls_.erase(found);
    }
}

void PhoneCalls::Listed(PhoneSource source, const std::vector<PhoneCall>& calls) {
    Change(source, [&] {
        StateOf(source).Up = true;
        std::erase_if(calls_, [&](const auto& entry) {
            return entry.first.first == source &&
                   std::none_of(calls.begin(), calls.end(), [&](const PhoneCall& call) {
                       return call.Path == entry.first.second;
                   });
        });
        for (const PhoneCall& call : calls) {
            Apply({source, call.Path}, call);
        }
    });
}

void PhoneCalls::Added(PhoneSource source, const PhoneCall& call) {
    Change(source, [&] { Apply({source, call.Path}, call); });
}

void PhoneCalls::StateChanged(PhoneSource source, std::string_view path, PhoneCallState state) {
    Change(source, [&] {
        // A call not yet seen is taken up when its properties are read, which are as new.
        const auto found = calls_.find({source, std::string(path)});
        if (found == calls_.end() || found->second.Lost) {
            return;
        }
        Advance(found->second, state);
        if (found->second.State == PhoneCallState::Terminated) {
            calls_.erase(found);
        }
    });
}

void PhoneCalls::Deleted(PhoneSource source, std::string_view path) {
    Change(source, [&] {
        const auto found = calls_.find({source, std::string(path)});
        if (found != calls_.end() && !found->second.Lost) {
            calls_.erase(found);
        }
    });
}

// Answered calls of a source gone are kept, as the call may go on without it; whether one
// of them was being timed.
bool PhoneCalls::Vanish(PhoneSource source) {
    bool lostTimed = false;
    Change(source, [&] {
        StateOf(source).Up = false;
        for (auto& [key, call] : calls_) {
            if (key.first == source && call.Answered && !call.Lost) {
                lostTimed = lostTimed || Times(call);
                call.Lost = true;
            }
        }
        std::erase_if(calls_, [&](const auto& entry) {
            return entry.first.first == source && !entry.second.Answered;
        });
    });
    return lostTimed && timing_.has_value();
}

void PhoneCalls::Vanished(PhoneSource source) {
    if (Vanish(source) && events_.Lost) {
        events_.Lost(source);
    }
}

void PhoneCalls::NotRecognised(PhoneSource source) {
    SourceState& state = StateOf(source);
    if (state.Off) {
        return;
    }
    Vanish(source);
    // Its calls kept from before (answered, perhaps lost already when it went) hold the
    // timing from now on with no end to come.
    const bool stillTimed =
        timing_.has_value() && std::any_of(calls_.begin(), calls_.end(), [&](const auto& entry) {
            return entry.first.first == source && Times(entry.second);
        });
    state.Off = true;
    if (events_.Unrecognised) {
        events_.Unrecognised(source, stillTimed);
    }
}

void PhoneCalls::TimingStopped() {
    for (auto& [key, call] : calls_) {
        call.Counted = false;
    }
    timing_.reset();
}

} // namespace vok
