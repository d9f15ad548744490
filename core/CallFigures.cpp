// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallFigures.h"

#include "core/ChargeRules.h"
#include "core/CheckedArithmetic.h"
#include "core/DateTime.h"
#include "core/HoursMinutes.h"

namespace vok {

// Every figure comes from the same elapsedMs through the charge rules, so the elapsed text, the
// counted blocks, the units and the time to the next charge describe one instant.
CallUse UseOfCall(Band band, std::int64_t elapsedMs, const Tariff& plan) {
    CallUse use;
    use.Elapsed = ElapsedText(elapsedMs);
    use.Minutes = BlocksOfElapsed(elapsedMs, plan);
    use.VoksUsed = UnitsFor(use.Minutes, band, plan);
    use.NextVokInMs = MsToNextBlock(elapsedMs, plan);
    return use;
}

std::int32_t UnitsOfEnteredCall(Band band, std::int32_t minutes, const Tariff& plan) {
    // Any 32-bit count of minutes in milliseconds fits 64 bits.
    return UseOfCall(band, std::int64_t{minutes} * MsPerMinute, plan).VoksUsed;
}

std::string UnitsAsHoursMinutes(std::int32_t units, const Tariff& plan) {
    // At most 2^31 x 3600 before the division: no overflow in 64 bits.
    const std::int64_t seconds = std::int64_t{units} * plan.BlockSeconds;
    // The seconds the units buy are divided by 60 times the off-peak units, toward zero: with
    // 60-second blocks and 2 off-peak units, 5 units give 300 / 120 = 2 minutes, and the half
    // minute left over is dropped.
    return HoursMinutesText(seconds / (std::int64_t{60} * plan.OffPeakUnits));
}

VoksLeftNow LeftAfterCall(std::int32_t voksLeftAtStart, std::int32_t voksUsed, const Tariff& plan) {
    // The difference goes through CheckedSub rather than a plain minus; it is negative when the
    // call used more units than were left at its start.
    const std::int32_t left = CheckedSub(voksLeftAtStart, voksUsed);
    return {left, UnitsAsHoursMinutes(left, plan)};
}

} // namespace vok
