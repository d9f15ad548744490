// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace vok {

// Who started the timing of a call: the user (Start, the panel's menu, the start option), or
// the phone stack when a watched call was answered, seen through ModemManager or GNOME Calls.
enum class CallSource { Hand, Modem, Calls };

// The source as the call record and the status name it: "hand", "modem" or "calls".
constexpr std::string_view CallSourceName(CallSource source) {
    switch (source) {
    case CallSource::Hand:
        return "hand";
    case CallSource::Modem:
        return "modem";
    case CallSource::Calls:
        return "calls";
    }
    return {};
}

// The source so named; nothing for any other word.
constexpr std::optional<CallSource> CallSourceNamed(std::string_view name) {
    for (const CallSource source : {CallSource::Hand, CallSource::Modem, CallSource::Calls}) {
        if (name == CallSourceName(source)) {
            return source;
        }
    }
    return std::nullopt;
}

} // namespace vok
