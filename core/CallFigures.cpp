// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallFigures.h"

#include "core/ChargeRules.h"
#include "core/CheckedArithmetic.h"
#include "core/DateTime.h"
#include "core/HoursMinutes.h"

namespace vok {

CallUse UseOfCall(Band band, std::int64_t elapsedMs) {
    CallUse use;
    use.Elapsed = ElapsedText(elapsedMs);
    use.Minutes = MinutesOfElapsed(elapsedMs);
    use.VoksUsed = UnitsFor(use.Minutes, band);
    // The next minute is charged once its first full second has passed.
    const std::int64_t nextChargeAtMs = std::int64_t{use.Minutes} * MsPerMinute + MsPerSecond;
    use.NextVokInMs = nextChargeAtMs - (elapsedMs > 0 ? elapsedMs : 0);
    return use;
}

VoksLeftNow LeftAfterCall(std::int32_t voksLeftAtStart, std::int32_t voksUsed) {
    const std::int32_t left = CheckedSub(voksLeftAtStart, voksUsed);
    return {left, HoursMinutesText(left)};
}

} // namespace vok
