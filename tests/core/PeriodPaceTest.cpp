// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PeriodPace.h"

#include "core/Errors.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vok {
namespace {

Plan MonthlyFromThe1st() {
    Plan plan;
    plan.Period = PlanPeriod{{2026, 12, 1}, PeriodUnit::Months, 1};
    return plan;
}

CountedLine Dated(const CivilDate& date, std::int32_t units) {
    CountedLine line;
    line.Units = units;
    line.Kind = EntryKind::Timed;
    line.Date = date;
    return line;
}

CountedLine Undated(std::int32_t units) {
    CountedLine line;
    line.Units = units;
    return line;
}

LogByDay LogOf(const std::vector<CountedLine>& lines) {
    LogByDay log;
    log.Lines = lines;
    for (const CountedLine& line : lines) {
        log.Sum += line.Units;
    }
    return log;
}

struct PaceCase {
    const char* name;
    std::vector<CountedLine> lines;
    CivilDate today;
    std::int32_t running;
    PeriodPace expected;
};

PeriodPace Expect(BillingPeriod period, std::int64_t day, std::int64_t days, std::int64_t used,
                  std::int64_t inPeriod, std::int64_t perDayLeft, std::int64_t average,
                  std::optional<CivilDate> runsOut, std::int64_t leftAtEnd,
                  std::int64_t daysBeforeEnd) {
    PeriodPace pace;
    pace.Period = period;
    pace.Day = day;
    pace.Days = days;
    pace.Used = used;
    pace.Left = 600 - used;
    pace.UsedInPeriod = inPeriod;
    pace.VoksPerDayLeft = perDayLeft;
    pace.AveragePerDay = average;
    pace.RunsOutOn = runsOut;
    pace.LeftAtEnd = leftAtEnd;
    pace.DaysBeforeEnd = daysBeforeEnd;
    return pace;
}

const BillingPeriod December{{2026, 12, 1}, {2026, 12, 31}};
const BillingPeriod November{{2026, 11, 1}, {2026, 11, 30}};

TEST(PeriodPaceTest, Table) {
    const std::vector<PaceCase> cases{
        {"the first day, nothing used: the whole allowance lasts",
         {},
         {2026, 12, 1},
         0,
         Expect(December, 1, 31, 0, 0, 19, 0, std::nullopt, 600, 0)},
        {"a slow pace lasts: 240 in 16 days leaves 360 - 15 x 15 at the end",
         {Dated({2026, 12, 1}, 100), Dated({2026, 12, 10}, 140)},
         {2026, 12, 16},
         0,
         Expect(December, 16, 31, 240, 240, 22, 15, std::nullopt, 135, 0)},
        {"a fast pace runs out: 30 a day leaves 120 for 4 more days",
         {Dated({2026, 12, 2}, 300), Dated({2026, 12, 16}, 180)},
         {2026, 12, 16},
         0,
         Expect(December, 16, 31, 480, 480, 7, 30, CivilDate{2026, 12, 20}, -330, 11)},
        {"nothing left on the last day exactly runs out on it",
         {Dated({2026, 11, 1}, 300)},
         {2026, 11, 15},
         0,
         Expect(November, 15, 30, 300, 300, 18, 20, CivilDate{2026, 11, 30}, 0, 0)},
        {"already past the allowance: runs out today, below zero a day",
         {Dated({2026, 12, 5}, 650)},
         {2026, 12, 16},
         0,
         Expect(December, 16, 31, 650, 650, -3, 40, CivilDate{2026, 12, 16}, -659, 15)},
        {"the last day: what is left is left at the end",
         {Dated({2026, 12, 1}, 590)},
         {2026, 12, 31},
         0,
         Expect(December, 31, 31, 590, 590, 10, 19, std::nullopt, 10, 0)},
        {"a running call counts as today's",
         {Dated({2026, 12, 1}, 100)},
         {2026, 12, 16},
         20,
         Expect(December, 16, 31, 120, 120, 30, 7, std::nullopt, 367, 0)},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PeriodPace> pace =
            PaceOf(MonthlyFromThe1st(), LogOf(c.lines), c.today, c.running);
        ASSERT_TRUE(pace);
        EXPECT_EQ(*pace, c.expected);
    }
}

// Units dated before the period, after today and with no date count in what is left, and set
// no pace.
TEST(PeriodPaceTest, OnlyThisPeriodsDatedUnitsSetThePace) {
    const LogByDay log = LogOf({Dated({2026, 11, 20}, 200), Undated(-30), Dated({2026, 12, 20}, 50),
                                Dated({2026, 12, 3}, 100)});
    const std::optional<PeriodPace> pace = PaceOf(MonthlyFromThe1st(), log, {2026, 12, 16});
    ASSERT_TRUE(pace);
    EXPECT_EQ(pace->Used, 320);
    EXPECT_EQ(pace->Left, 280);
    EXPECT_EQ(pace->UsedBefore, 200);
    EXPECT_EQ(pace->UndatedUnits, -30);
    EXPECT_EQ(pace->UsedLater, 50);
    EXPECT_EQ(pace->UsedInPeriod, 100);
    EXPECT_EQ(pace->VoksPerDayLeft, 17);
    EXPECT_EQ(pace->AveragePerDay, 6);
    EXPECT_FALSE(pace->RunsOutOn);
    EXPECT_EQ(pace->LeftAtEnd, 186); // (280 x 16 - 100 x 15) / 16
}

// The period comes from the plan: two weeks from a Monday, and a plan's own allowance.
TEST(PeriodPaceTest, ThePlansPeriodAndAllowance) {
    Plan plan;
    plan.Allowance = 1000;
    plan.Period = PlanPeriod{{2026, 12, 7}, PeriodUnit::Weeks, 2};
    const std::optional<PeriodPace> pace =
        PaceOf(plan, LogOf({Dated({2026, 12, 7}, 800)}), {2026, 12, 16});
    ASSERT_TRUE(pace);
    EXPECT_EQ(pace->Period, (BillingPeriod{{2026, 12, 7}, {2026, 12, 20}}));
    EXPECT_EQ(pace->Day, 10);
    EXPECT_EQ(pace->Days, 14);
    EXPECT_EQ(pace->Left, 200);
    EXPECT_EQ(pace->VoksPerDayLeft, 40); // 200 over the 5 days from the 16th to the 20th
    EXPECT_EQ(pace->RunsOutOn, (CivilDate{2026, 12, 19})); // 80 a day: 200 lasts 2.5 days more
    EXPECT_EQ(pace->DaysBeforeEnd, 1);
}

TEST(PeriodPaceTest, NoneWithoutAPeriod) {
    EXPECT_FALSE(PaceOf(Plan{}, LogOf({Dated({2026, 12, 1}, 5)}), {2026, 12, 16}));
}

TEST(PeriodPaceTest, AFigureThatOverflowsRaises) {
    LogByDay log;
    log.Sum = std::numeric_limits<std::int64_t>::min();
    EXPECT_THROW(PaceOf(MonthlyFromThe1st(), log, {2026, 12, 16}), ArithmeticError);
}

} // namespace
} // namespace vok
