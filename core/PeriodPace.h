// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BillingPeriod.h"
#include "core/DateTime.h"
#include "core/LogByDay.h"
#include "core/Plan.h"

#include <cstdint>
#include <optional>

namespace vok {

// How the current billing period goes: where today stands in it and whether the allowance
// lasts at the pace of the period's use so far. Every figure the window, the status and the
// offer of a new period show about the period comes from here.
struct PeriodPace {
    BillingPeriod Period;  // the one holding today
    std::int64_t Day = 0;  // today's number in it, from 1
    std::int64_t Days = 0; // its length in days
    std::int64_t Used = 0; // the log's units (and a running call's): the allowance less Left
    std::int64_t Left = 0; // the units left now, as the tally counts them
    // Units dated in the period up to and including today: the pace is this over Day days.
    std::int64_t UsedInPeriod = 0;
    // Units dated before the period's first day: a log not reset since.
    std::int64_t UsedBefore = 0;
    // Units dated after today, and units with no date (credits, lines written by hand): they
    // count in Left but set no pace.
    std::int64_t UsedLater = 0;
    std::int64_t UndatedUnits = 0;
    // Left over the days remaining, today included, toward zero (below zero once passed).
    std::int64_t VoksPerDayLeft = 0;
    // The average use per day so far, UsedInPeriod / Day, toward zero.
    std::int64_t AveragePerDay = 0;
    // The day the allowance runs out at this pace, when that is within the period (today when
    // nothing is left); else none, and LeftAtEnd is what the pace leaves on the last day.
    std::optional<CivilDate> RunsOutOn;
    std::int64_t LeftAtEnd = 0;
    // Days from RunsOutOn to the period's last day; 0 without RunsOutOn.
    std::int64_t DaysBeforeEnd = 0;

    friend bool operator==(const PeriodPace&, const PeriodPace&) = default;
};

// The pace of the period holding today, by the plan's period; none when the plan has no period.
// runningCallUnits are a timed call's units so far, counted as today's. Raises ArithmeticError
// when a figure overflows (only a log of absurd figures can make one).
std::optional<PeriodPace> PaceOf(const Plan& plan, const LogByDay& log, const CivilDate& today,
                                 std::int32_t runningCallUnits = 0);

} // namespace vok
