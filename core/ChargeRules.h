// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/DateTime.h"
#include "core/Plan.h"

#include <cstdint>
#include <string_view>

namespace vok {

// A timed call is Daytime from the plan's "from" (08:00:00.000) up to and including its "to"
// (18:00:00.000) on one of its peak days (a weekday).
Band BandOfTimedCall(std::string_view shortDayName, std::int64_t msOfDay,
                     const Tariff& plan = Tariff{});

// A call entered by hand is Daytime when it starts after the plan's "from" (08:00) and no
// later than its "to" (18:00) on a peak day, so "from" itself is Evening.
Band BandOfEnteredCall(std::string_view shortDayName, std::int64_t startMsOfDay,
                       const Tariff& plan = Tariff{});

// Every started minute of the whole elapsed time counts once a full second of it has passed:
// 0.9 s -> 0, 1 s -> 1, 60 s -> 1, 61 s -> 2, 24 h 30 s -> 1441.
std::int32_t MinutesOfElapsed(std::int64_t elapsedMs);

// The plan's blocks charged for a call of elapsedMs: every started block of the whole call,
// counted once a full second of it has passed; none for a call shorter than the plan's free
// seconds; a charged call counts as at least its minimum seconds long. With the built-in plan
// these are MinutesOfElapsed.
std::int32_t BlocksOfElapsed(std::int64_t elapsedMs, const Tariff& plan);

// How long after elapsedMs the next block is charged.
std::int64_t MsToNextBlock(std::int64_t elapsedMs, const Tariff& plan);

// The band's units for each block: one unit a minute in the Evening band and two in the
// Daytime band by the built-in plan.
std::int32_t UnitsFor(std::int32_t blocks, Band band, const Tariff& plan = Tariff{});

} // namespace vok
