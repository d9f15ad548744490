// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/DateTime.h"

#include <cstdint>
#include <string_view>

namespace vok {

// The daytime band runs from "08:00" to "18:00" on weekdays.
inline constexpr std::int64_t DaytimeStartMs = 8 * MsPerHour;
inline constexpr std::int64_t DaytimeEndMs = 18 * MsPerHour;

bool IsWeekendDay(std::string_view shortDayName);

// A timed call is Daytime from 08:00:00.000 up to and including 18:00:00.000 on a weekday.
Band BandOfTimedCall(std::string_view shortDayName, std::int64_t msOfDay);

// A call entered by hand is Daytime when it starts after 08:00 and no later than 18:00 on a
// weekday, so 08:00 itself is Evening.
Band BandOfEnteredCall(std::string_view shortDayName, std::int64_t startMsOfDay);

// Every started minute of the whole elapsed time counts once a full second of it has passed:
// 0.9 s -> 0, 1 s -> 1, 60 s -> 1, 61 s -> 2, 24 h 30 s -> 1441.
std::int32_t MinutesOfElapsed(std::int64_t elapsedMs);

// One unit a minute in the Evening band, two in the Daytime band.
std::int32_t UnitsFor(std::int32_t minutes, Band band);

} // namespace vok
