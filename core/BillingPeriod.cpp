// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BillingPeriod.h"

#include "core/FloorDiv.h"

namespace vok {

namespace {

std::int64_t MonthIndex(const CivilDate& date) {
    return std::int64_t{date.Year} * 12 + (date.Month - 1);
}

// The day number on which the monthly period that starts in month index begins.
std::int64_t MonthlyStart(std::int64_t monthIndex, int startDay) {
    const int year = static_cast<int>(FloorDiv(monthIndex, 12));
    const int month = static_cast<int>(monthIndex - std::int64_t{year} * 12) + 1;
    if (IsRealDate(year, month, startDay)) {
        return DaysFromCivil({year, month, startDay});
    }
    // A month without that day: the period starts when the month is over.
    const std::int64_t next = monthIndex + 1;
    const int nextYear = static_cast<int>(FloorDiv(next, 12));
    return DaysFromCivil({nextYear, static_cast<int>(next - std::int64_t{nextYear} * 12) + 1, 1});
}

} // namespace

BillingPeriod PeriodContaining(const PlanPeriod& period, const CivilDate& date) {
    const std::int64_t day = DaysFromCivil(date);
    const std::int64_t count = period.Count;
    if (period.Unit != PeriodUnit::Months) {
        const std::int64_t length = period.Unit == PeriodUnit::Weeks ? count * 7 : count;
        const std::int64_t start = DaysFromCivil(period.Starts);
        const std::int64_t first = start + FloorDiv(day - start, length) * length;
        return {CivilFromDays(first), CivilFromDays(first + length - 1)};
    }
    const std::int64_t startMonth = MonthIndex(period.Starts);
    const int startDay = period.Starts.Day;
    // The periods begin every count months from the starting one; step to the one that holds
    // the date from a guess that is at most one off.
    std::int64_t n = FloorDiv(MonthIndex(date) - startMonth, count);
    const auto begins = [&](std::int64_t k) {
        return MonthlyStart(startMonth + k * count, startDay);
    };
    while (begins(n) > day) {
        --n;
    }
    while (begins(n + 1) <= day) {
        ++n;
    }
    return {CivilFromDays(begins(n)), CivilFromDays(begins(n + 1) - 1)};
}

} // namespace vok
