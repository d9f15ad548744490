// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Plan.h"

#include <cstdint>
#include <optional>

namespace vok {

// A cue of a timed call: when it sounds and the charge it comes before, both as the call's
// elapsed time.
struct CueMoment {
    std::int64_t AtMs = 0;
    std::int64_t ChargeAtMs = 0; // the moment the next Vok is charged

    friend bool operator==(const CueMoment&, const CueMoment&) = default;
};

// The first cue at or after elapsedMs, for a charge later than afterChargeMs (the one last
// cued; -1 for none yet), so that each charge is cued once. A charge whose cue time had passed
// when the call was at elapsedMs gets none. Nothing without the plan's cue.
std::optional<CueMoment> NextCue(std::int64_t elapsedMs, std::int64_t afterChargeMs,
                                 const Tariff& plan);

} // namespace vok
