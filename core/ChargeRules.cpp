// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChargeRules.h"

#include "core/CheckedArithmetic.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vok {

namespace {

constexpr std::array<std::string_view, 7> MondayFirst{"Mon", "Tue", "Wed", "Thu",
                                                      "Fri", "Sat", "Sun"};

// Whether the day may be in the peak band. A day that names no day of the week (a date the
// calendar does not have) goes by the time alone, as a weekday, when the plan has peak days.
bool MayBePeakDay(std::string_view shortDayName, const Tariff& plan) {
    const auto day = std::find(MondayFirst.begin(), MondayFirst.end(), shortDayName);
    if (day != MondayFirst.end()) {
        return plan.PeakDays[static_cast<std::size_t>(day - MondayFirst.begin())];
    }
    return std::any_of(plan.PeakDays.begin(), plan.PeakDays.end(), [](bool peak) { return peak; });
}

std::int64_t MsOfSeconds(std::int32_t seconds) {
    return std::int64_t{seconds} * MsPerSecond;
}

// Started blocks of elapsedMs, each counted once its first full second has passed.
std::int32_t StartedBlocks(std::int64_t elapsedMs, std::int64_t blockMs) {
    if (elapsedMs <= 0) {
        return 0;
    }
    const std::int64_t whole = elapsedMs / blockMs;
    const bool secondStarted = elapsedMs % blockMs >= MsPerSecond;
    return CheckedNarrow(whole + (secondStarted ? 1 : 0));
}

// The first moment a call is charged at all: its first full second, or the free time.
std::int64_t FirstChargedMs(const Tariff& plan) {
    return std::max(MsPerSecond, MsOfSeconds(plan.FreeSeconds));
}

} // namespace

Band BandOfTimedCall(std::string_view shortDayName, std::int64_t msOfDay, const Tariff& plan) {
    return !MayBePeakDay(shortDayName, plan) || msOfDay < plan.PeakFromMs || msOfDay > plan.PeakToMs
               ? Band::Evening
               : Band::Daytime;
}

Band BandOfEnteredCall(std::string_view shortDayName, std::int64_t startMsOfDay,
                       const Tariff& plan) {
    return !MayBePeakDay(shortDayName, plan) || startMsOfDay <= plan.PeakFromMs ||
                   startMsOfDay > plan.PeakToMs
               ? Band::Evening
               : Band::Daytime;
}

std::int32_t MinutesOfElapsed(std::int64_t elapsedMs) {
    return StartedBlocks(elapsedMs, MsPerMinute);
}

std::int32_t BlocksOfElapsed(std::int64_t elapsedMs, const Tariff& plan) {
    if (elapsedMs < FirstChargedMs(plan)) {
        return 0;
    }
    const std::int64_t blockMs = MsOfSeconds(plan.BlockSeconds);
    return std::max(StartedBlocks(elapsedMs, blockMs),
                    StartedBlocks(MsOfSeconds(plan.MinimumSeconds), blockMs));
}

std::int64_t MsToNextBlock(std::int64_t elapsedMs, const Tariff& plan) {
    const std::int64_t elapsed = std::max(elapsedMs, std::int64_t{0});
    const std::int64_t firstMs = FirstChargedMs(plan);
    if (elapsed < firstMs) {
        return firstMs - elapsed;
    }
    // The next block starts once the blocks charged so far are used up, and is charged a
    // second into it. Charged blocks fit 32 bits and a block is at most an hour: no overflow.
    const std::int64_t charged = BlocksOfElapsed(elapsed, plan);
    return charged * MsOfSeconds(plan.BlockSeconds) + MsPerSecond - elapsed;
}

std::int32_t UnitsFor(std::int32_t blocks, Band band, const Tariff& plan) {
    return CheckedMul(blocks, band == Band::Evening ? plan.OffPeakUnits : plan.PeakUnits);
}

} // namespace vok
