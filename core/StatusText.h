// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallStatus.h"
#include "core/PeriodPace.h"

#include <optional>
#include <string>
#include <string_view>

namespace vok {

// One line for a panel: "562 Voks left (9:22)", and while a call is timed
// "560 Voks left (9:20), call 00:00:04 Daytime, next Vok in 0:56" (the units left now); a call
// stopped and awaiting its answer ends in ", stopped" instead of the wait for the next Vok.
std::string StatusLineText(const CallStatus& status);

// One JSON object: {"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": null},
// the call's figures in place of null while one is timed. voksLeft is the units left at the
// call's start; allowance is the plan's; a stopped call has "stopped": true and
// "nextVokInSeconds": null; "source" says who started the timing: "hand", "modem" or "calls". With
// a pace, "period" follows: {"first": "2026-12-01", "last": "2026-12-31", "day": 16, "days": 31,
// "voksPerDayLeft": 37, "runsOutOn": "2026-12-27"}, the day the allowance runs out at this pace, or
// null when it lasts the period.
std::string StatusJsonText(const CallStatus& status,
                           const std::optional<PeriodPace>& pace = std::nullopt);

// A JSON string of bytes read as Latin-1, as the program reads every text file.
std::string JsonString(std::string_view bytes);

} // namespace vok
