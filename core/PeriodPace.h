// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BillingPeriod.h"
#include "core/DateTime.h"
#include "core/LogByDay.h"
#include "core/Plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vok {

// The figures of the current period, worked out from the log by day, the plan and today.
struct PeriodPace {
    std::int32_t Allowance = 0;
    std::int64_t Used = 0; // every counted unit, as the tally sums them, the running call's too
    std::int64_t Left = 0; // the allowance less that: the main window's figure
    std::int64_t UndatedUnits = 0;
    std::int64_t UndatedLines = 0;
    std::optional<CivilDate> FirstEntry; // the earliest and latest dates of the calls
    std::optional<CivilDate> LastEntry;
    // The calls' units over the days they span (with a period: over the period's days so far),
    // and that many days; no days when there is nothing to average.
    std::int64_t AverageUnits = 0;
    std::int64_t AverageDays = 0;

    // With a period in the plan only.
    std::optional<BillingPeriod> Period;
    std::int64_t Day = 0;                 // today's number in the period, from 1
    std::int64_t Days = 0;                // the period's length
    std::vector<std::int64_t> UnitsOfDay; // one for each day of the period, first day first
    std::int64_t EarlierUnits = 0;        // calls dated before the period's first day
    std::int64_t EarlierCalls = 0;
    std::int64_t LaterUnits = 0; // and after its last day
    std::int64_t LaterCalls = 0;
    std::int64_t LeftPerDay = 0; // the units left over the days left, today included; 0 at most
    // The day the allowance runs out at this pace, when that is within the period.
    std::optional<CivilDate> RunsOutOn;
    std::int64_t LeftAtEnd = 0; // the units left at the period's end at this pace, rounded
};

// The figures from the log's days and sum (the tally's), today's date, and the units of a call
// being timed, which count as today's.
PeriodPace PaceOf(const UseByDay& days, std::int64_t sum, const Tariff& plan,
                  const CivilDate& today, std::int64_t runningCallUnits = 0);

// The texts the Period window shows. Dates in the program's date form ("27/12/26").
std::string DateText(const CivilDate& date);
// "day 16 of 31"
std::string DayOfPeriodText(const PeriodPace& pace);
// "12.5 Voks a day", one decimal, rounded; "no calls yet" with nothing to average.
std::string AverageText(const PeriodPace& pace);
// "At this pace the allowance runs out on 27/12/26, 4 days before the period ends." or "At this
// pace about 40 Voks will be left at the end of the period."; "The allowance is used up, 15 days
// before the period ends." once nothing is left; empty without a period.
std::string ProjectionText(const PeriodPace& pace);
// "1 Vok", "12 Voks".
std::string VoksText(std::int64_t units);
// The chart of the period in words, for screen readers: its dates and day, the units used so far
// against the even pace to the allowance, and today's units. Empty without a period.
std::string PeriodChartText(const PeriodPace& pace);
// The figures as the window lists them, one line each; the projection is not among them.
std::vector<std::string> PaceLines(const PeriodPace& pace);
// Whether the allowance runs out before the period ends, at this pace.
inline bool PaceRunsAhead(const PeriodPace& pace) {
    return pace.RunsOutOn.has_value() && pace.Period && !(*pace.RunsOutOn == pace.Period->Last);
}

} // namespace vok
