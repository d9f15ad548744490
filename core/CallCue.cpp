// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallCue.h"

#include "core/ChargeRules.h"
#include "core/DateTime.h"

#include <algorithm>

namespace vok {

std::optional<CueMoment> NextCue(std::int64_t elapsedMs, std::int64_t afterChargeMs,
                                 const Tariff& plan) {
    if (!plan.CueSecondsBefore) {
        return std::nullopt;
    }
    const std::int64_t beforeMs = std::int64_t{*plan.CueSecondsBefore} * MsPerSecond;
    const std::int64_t from = std::max(elapsedMs, std::int64_t{0});
    // Charges come at least a second apart and a cue is at most 59 s ahead: a few steps.
    std::int64_t charge = from + MsToNextBlock(from, plan);
    while (charge - beforeMs < from || charge <= afterChargeMs) {
        charge += MsToNextBlock(charge, plan);
    }
    return CueMoment{charge - beforeMs, charge};
}

} // namespace vok
