// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/Plan.h"

#include <cstdint>
#include <string>

namespace vok {

// What a call timed for elapsedMs has used under a plan, as the main window's tick, Stop's
// entry, the recovered call, the status line and (for an entered call) the add unlogged call
// dialog show it: all come from here so that they cannot drift apart.
struct CallUse {
    std::string Elapsed;      // "hh:nn:ss"
    std::int32_t Minutes = 0; // started blocks counted: minutes by the built-in plan
    std::int32_t VoksUsed = 0;
    std::int64_t NextVokInMs = 0; // until the next started block is charged
};

CallUse UseOfCall(Band band, std::int64_t elapsedMs, const Tariff& plan = Tariff{});

// The units of a call entered by hand as lasting minutes: charged as minutes x 60 seconds
// timed, by the same rules.
std::int32_t UnitsOfEnteredCall(Band band, std::int32_t minutes, const Tariff& plan);

// The off-peak time that units buy under the plan, as hours and minutes: units x block
// seconds / (60 x off-peak units), in whole minutes toward zero, through HoursMinutesText.
// By the built-in plan, the units themselves: 562 -> "9:22".
std::string UnitsAsHoursMinutes(std::int32_t units, const Tariff& plan = Tariff{});

// The units left once a call's units are taken from those left at its start.
struct VoksLeftNow {
    std::int32_t Voks = 0;
    std::string HoursMinutes; // as UnitsAsHoursMinutes
};

VoksLeftNow LeftAfterCall(std::int32_t voksLeftAtStart, std::int32_t voksUsed,
                          const Tariff& plan = Tariff{});

} // namespace vok
