// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PeriodPace.h"

#include "core/CheckedArithmetic.h"

namespace vok {

namespace {

// Rounds a positive quotient up.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a / b + (a % b != 0 ? 1 : 0);
}

void AddUnitsByDate(PeriodPace& pace, const LogByDay& log, std::int64_t today) {
    const std::int64_t first = DaysFromCivil(pace.Period.First);
    for (const CountedLine& line : log.Lines) {
        const std::int64_t units{line.Units};
        if (line.Kind == EntryKind::Undated) {
            pace.UndatedUnits = CheckedAdd(pace.UndatedUnits, units);
            continue;
        }
        const std::int64_t day = DaysFromCivil(line.Date);
        std::int64_t& share = day < first    ? pace.UsedBefore
                              : day <= today ? pace.UsedInPeriod
                                             : pace.UsedLater;
        share = CheckedAdd(share, units);
    }
}

// The pace is UsedInPeriod units over Day days; the units left fall by that much a day after
// today. Exact in whole numbers: left after k more days is (Left * Day - used * k) / Day.
void Project(PeriodPace& pace, std::int64_t today) {
    const std::int64_t daysAfterToday = pace.Days - pace.Day;
    const std::int64_t leftTimesDay = CheckedMul(pace.Left, pace.Day);
    pace.LeftAtEnd =
        CheckedSub(leftTimesDay, CheckedMul(pace.UsedInPeriod, daysAfterToday)) / pace.Day;
    std::optional<std::int64_t> daysToGo;
    if (pace.Left <= 0) {
        daysToGo = 0;
    } else if (pace.UsedInPeriod > 0) {
        const std::int64_t days = CeilDiv(leftTimesDay, pace.UsedInPeriod);
        if (days <= daysAfterToday) {
            daysToGo = days;
        }
    }
    if (daysToGo) {
        pace.RunsOutOn = CivilFromDays(today + *daysToGo);
        pace.DaysBeforeEnd = daysAfterToday - *daysToGo;
    }
}

} // namespace

std::optional<PeriodPace> PaceOf(const Plan& plan, const LogByDay& log, const CivilDate& today,
                                 std::int32_t runningCallUnits) {
    if (!plan.Period) {
        return std::nullopt;
    }
    PeriodPace pace;
    pace.Period = PeriodContaining(*plan.Period, today);
    const std::int64_t todayNumber = DaysFromCivil(today);
    const std::int64_t first = DaysFromCivil(pace.Period.First);
    pace.Day = todayNumber - first + 1;
    pace.Days = DaysFromCivil(pace.Period.Last) - first + 1;
    pace.Used = CheckedAdd(log.Sum, std::int64_t{runningCallUnits});
    pace.Left = CheckedSub(std::int64_t{plan.Allowance}, pace.Used);
    AddUnitsByDate(pace, log, todayNumber);
    pace.UsedInPeriod = CheckedAdd(pace.UsedInPeriod, std::int64_t{runningCallUnits});
    pace.VoksPerDayLeft = pace.Left / (pace.Days - pace.Day + 1);
    pace.AveragePerDay = pace.UsedInPeriod / pace.Day;
    Project(pace, todayNumber);
    return pace;
}

} // namespace vok
