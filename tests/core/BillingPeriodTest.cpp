// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BillingPeriod.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// One row of the table: a plan period, a day to look up, and the first and last days of the
// billing period expected to hold that day.
struct PeriodCase {
    PlanPeriod Period;
    CivilDate Date;
    CivilDate First;
    CivilDate Last;
};

// Builds a plan period that starts on the given date and steps by the given count of months, one
// unless told otherwise.
constexpr PlanPeriod Monthly(CivilDate starts, std::int32_t months = 1) {
    return {starts, PeriodUnit::Months, months};
}

TEST(BillingPeriodTest, ThePeriodThatHoldsADay) {
    // January 31st has no match in February, so this period is the one whose ends move with month
    // length: from 2027-01-31 the period runs to 2027-02-28, and the next starts 2027-03-01 and
    // ends 2027-03-30, the day before 2027-03-31.
    const PlanPeriod from31st = Monthly({2027, 1, 31});
    const PlanPeriod from30th = Monthly({2027, 1, 30});
    const PlanPeriod from17th = Monthly({2026, 12, 17});
    // Periods also reach back before the starting date: 2026-11-10 falls in 2026-08-11 to
    // 2026-11-10, three months before the start.
    const PlanPeriod quarterly = Monthly({2026, 11, 11}, 3);
    // Week and day periods step a fixed count of days, so month length never enters: 2026-12-03
    // plus 14 days makes 2026-12-17 the next start, and 2026-12-02 falls in the period from
    // 2026-11-19.
    const PlanPeriod fortnightly{{2026, 12, 3}, PeriodUnit::Weeks, 2};
    const PlanPeriod thirtyDays{{2026, 12, 3}, PeriodUnit::Days, 30};
    const PeriodCase cases[] = {
        // From the 31st: a short month's last day ends the period, the 1st starts the next.
        {from31st, {2027, 1, 31}, {2027, 1, 31}, {2027, 2, 28}},
        {from31st, {2027, 2, 28}, {2027, 1, 31}, {2027, 2, 28}},
        {from31st, {2027, 3, 1}, {2027, 3, 1}, {2027, 3, 30}},
        {from31st, {2027, 3, 31}, {2027, 3, 31}, {2027, 4, 30}},
        {from31st, {2027, 5, 1}, {2027, 5, 1}, {2027, 5, 30}},
        {from31st, {2027, 1, 30}, {2026, 12, 31}, {2027, 1, 30}},
        {from31st, {2026, 12, 31}, {2026, 12, 31}, {2027, 1, 30}},
        {from31st, {2028, 2, 15}, {2028, 1, 31}, {2028, 2, 29}}, // a leap year
        {from31st, {2027, 12, 31}, {2027, 12, 31}, {2028, 1, 30}},
        // From the 30th: February alone is short.
        {from30th, {2027, 2, 10}, {2027, 1, 30}, {2027, 2, 28}},
        {from30th, {2027, 3, 1}, {2027, 3, 1}, {2027, 3, 29}},
        {from30th, {2027, 4, 30}, {2027, 4, 30}, {2027, 5, 29}},
        // An ordinary day, before and after the starting period.
        {from17th, {2026, 12, 16}, {2026, 11, 17}, {2026, 12, 16}},
        {from17th, {2026, 12, 17}, {2026, 12, 17}, {2027, 1, 16}},
        {from17th, {2027, 1, 17}, {2027, 1, 17}, {2027, 2, 16}},
        {from17th, {2025, 3, 1}, {2025, 2, 17}, {2025, 3, 16}},
        {Monthly({2026, 1, 1}), {2026, 12, 25}, {2026, 12, 1}, {2026, 12, 31}},
        // Every three months.
        {quarterly, {2027, 2, 10}, {2026, 11, 11}, {2027, 2, 10}},
        {quarterly, {2027, 2, 11}, {2027, 2, 11}, {2027, 5, 10}},
        {quarterly, {2026, 11, 10}, {2026, 8, 11}, {2026, 11, 10}},
        // Weeks and days follow each other from the starting day.
        {fortnightly, {2026, 12, 16}, {2026, 12, 3}, {2026, 12, 16}},
        {fortnightly, {2026, 12, 17}, {2026, 12, 17}, {2026, 12, 30}},
        {fortnightly, {2026, 12, 2}, {2026, 11, 19}, {2026, 12, 2}},
        {thirtyDays, {2027, 1, 1}, {2026, 12, 3}, {2027, 1, 1}},
        {thirtyDays, {2027, 1, 2}, {2027, 1, 2}, {2027, 1, 31}},
        {thirtyDays, {2026, 12, 2}, {2026, 11, 3}, {2026, 12, 2}},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Date.Year) + "-" + std::to_string(c.Date.Month) + "-" +
                     std::to_string(c.Date.Day));
        // The parentheses keep the comma inside the braces from splitting the macro's arguments;
        // the whole period is compared, first and last day together.
        EXPECT_EQ(PeriodContaining(c.Period, c.Date), (BillingPeriod{c.First, c.Last}));
    }
}

} // namespace
} // namespace vok
