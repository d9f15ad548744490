// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"

#include <cstdint>
#include <string>

namespace vok {

// What a call timed for elapsedMs has used, as the main window's tick shows it and the status
// line prints it: both come from here so that they cannot drift apart.
struct CallUse {
    std::string Elapsed;      // "hh:nn:ss"
    std::int32_t Minutes = 0; // started minutes counted
    std::int32_t VoksUsed = 0;
    std::int64_t NextVokInMs = 0; // until the next started minute is charged
};

CallUse UseOfCall(Band band, std::int64_t elapsedMs);

// The units left once a call's units are taken from those left at its start.
struct VoksLeftNow {
    std::int32_t Voks = 0;
    std::string HoursMinutes; // as HoursMinutesText
};

VoksLeftNow LeftAfterCall(std::int32_t voksLeftAtStart, std::int32_t voksUsed);

} // namespace vok
