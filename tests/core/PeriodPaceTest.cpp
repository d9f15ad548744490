// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PeriodPace.h"

#include "TestSupport.h"
#include "core/LogEntry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vok {
namespace {

using test::HeaderLine;
using test::WriteBytes;

// Day 16 of the December period that MonthlyFromFirst sets, so each case below has 16 days so far,
// today included, and 15 days after it.
const CivilDate Today{2026, 12, 16};

// A one-month period from 1 December 2026, so the period containing Today runs from 1 to 31
// December; the allowance defaults to 600.
Plan MonthlyFromFirst(std::int32_t allowance = 600) {
    Plan plan;
    plan.Allowance = allowance;
    plan.Period = PlanPeriod{{2026, 12, 1}, PeriodUnit::Months, 1};
    return plan;
}

// Undated units stand for credits and hand-written lines; any nonzero total is counted as a single
// line.
UseByDay Days(std::vector<DayUse> days, std::int64_t undated = 0) {
    UseByDay use;
    use.Days = std::move(days);
    use.UndatedUnits = undated;
    use.UndatedLines = undated != 0 ? 1 : 0;
    return use;
}

// The whole use, undated units included, as PaceOf takes it in its second argument: for "a credit"
// that is 160 - 40 = 120.
std::int64_t SumOf(const UseByDay& use) {
    std::int64_t sum = use.UndatedUnits;
    for (const DayUse& day : use.Days) {
        sum += day.Units;
    }
    return sum;
}

struct PaceCase {
    const char* Name;
    UseByDay Use;
    std::int64_t RunningCall;
    std::int64_t Left;
    // Left over the 16 days from today to the period's end, rounded down: 210 / 16 = 13.1 gives
    // 13, 311 / 16 = 19.4 gives 19, and the negative Left of "used up" gives 0.
    std::int64_t LeftPerDay;
    // The period's own dated units and the running call over the 16 days so far: 650 / 16 = 40.6,
    // while the credit's -40 stays out, so 160 / 16 = 10.0.
    const char* Average;
    // Left less the 15 days after today at the average, as 480 - 15 x 10 = 330; when that would go
    // below zero, the day the allowance runs out instead.
    const char* Projection;
    std::int64_t EarlierUnits;
};

// The 16th of a 31-day period, 600 Voks a period.
const std::vector<PaceCase> PaceCases{
    // 320 in 16 days is 20 a day; 70 from November leave 210, gone in 11 more days.
    {"runs out",
     Days({{{2026, 11, 28}, 70, 2, 0},
           {{2026, 12, 1}, 100, 1, 0},
           {{2026, 12, 10}, 200, 3, 0},
           {{2026, 12, 16}, 20, 1, 0}}),
     0, 210, 13, "20.0 Voks a day",
     "At this pace the allowance runs out on 27/12/26, 4 days before the period ends.", 70},
    // 289 in 16 days leave 311, less 15 days at 18.06: 40.06.
    {"lasts", Days({{{2026, 12, 2}, 189, 2, 0}, {{2026, 12, 15}, 100, 1, 0}}), 0, 311, 19,
     "18.1 Voks a day", "At this pace about 40 Voks will be left at the end of the period.", 0},
    // The running call is today's: 289 + 31 used, 20 a day, 280 left last 14 days.
    {"a running call counts as today's",
     Days({{{2026, 12, 2}, 189, 2, 0}, {{2026, 12, 15}, 100, 1, 0}}), 31, 280, 17,
     "20.0 Voks a day",
     "At this pace the allowance runs out on 30/12/26, 1 day before the period ends.", 0},
    // 304 in 16 days is 19 a day; 11 earlier leave 285, exactly 15 days of it.
    {"runs out on the last day", Days({{{2026, 10, 3}, 11, 1, 0}, {{2026, 12, 9}, 304, 4, 0}}), 0,
     285, 17, "19.0 Voks a day",
     "At this pace the allowance runs out on 31/12/26, the period's last day.", 11},
    {"used up", Days({{{2026, 12, 3}, 650, 5, 0}}), 0, -50, 0, "40.6 Voks a day",
     "The allowance is used up, 15 days before the period ends.", 0},
    // A credit is no call: it lifts what is left, not the pace.
    {"a credit", Days({{{2026, 12, 4}, 160, 2, 0}}, -40), 0, 480, 30, "10.0 Voks a day",
     "At this pace about 330 Voks will be left at the end of the period.", 0},
    {"no calls", Days({}), 0, 600, 37, "0.0 Voks a day",
     "At this pace about 600 Voks will be left at the end of the period.", 0},
};

class PaceTable : public testing::TestWithParam<PaceCase> {};

TEST_P(PaceTable, FiguresAndWords) {
    const PaceCase& c = GetParam();
    // The running call is passed apart from the use, yet it counts in Used, in Left and in today's
    // bar.
    const PeriodPace pace = PaceOf(c.Use, SumOf(c.Use), MonthlyFromFirst(), Today, c.RunningCall);
    ASSERT_TRUE(pace.Period);
    EXPECT_EQ(DateText(pace.Period->First), "01/12/26");
    EXPECT_EQ(DateText(pace.Period->Last), "31/12/26");
    EXPECT_EQ(DayOfPeriodText(pace), "day 16 of 31");
    EXPECT_EQ(pace.Left, c.Left);
    // Left is the allowance less everything used, earlier, undated and running units included.
    EXPECT_EQ(pace.Used, 600 - c.Left);
    EXPECT_EQ(pace.LeftPerDay, c.LeftPerDay);
    EXPECT_EQ(AverageText(pace), c.Average);
    EXPECT_EQ(ProjectionText(pace), c.Projection);
    EXPECT_EQ(pace.EarlierUnits, c.EarlierUnits);
    // The bars add up to the period's calls and the running call.
    std::int64_t bars = 0;
    for (std::int64_t units : pace.UnitsOfDay) {
        bars += units;
    }
    // Undated units and units dated before the period have no day to stand on, so the bars hold
    // only the rest.
    EXPECT_EQ(bars, pace.Used - c.Use.UndatedUnits - c.EarlierUnits);
    ASSERT_EQ(pace.UnitsOfDay.size(), 31U);
    // Index 15 is day 16; at least, not equal, because today can also have dated calls, as the 20
    // of "runs out" are.
    EXPECT_GE(pace.UnitsOfDay[15], c.RunningCall);
}

INSTANTIATE_TEST_SUITE_P(PeriodPace, PaceTable, testing::ValuesIn(PaceCases),
                         [](const testing::TestParamInfo<PaceCase>& tested) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore; the cast keeps isalnum off
                             // negative char values.
                             std::string name;
                             for (const char* c = tested.param.Name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// Two weeks from 7 December end on the 20th, making Today day 10 of 14; the 5 units of the 6th
// come before the period, so the average is the 30 of the 7th over 10 days.
TEST(PeriodPace, TodayFallsInTheWeeksOfThePlan) {
    Plan plan = MonthlyFromFirst();
    plan.Period = PlanPeriod{{2026, 12, 7}, PeriodUnit::Weeks, 2};
    const UseByDay use = Days({{{2026, 12, 6}, 5, 1, 0}, {{2026, 12, 7}, 30, 1, 0}});
    const PeriodPace pace = PaceOf(use, 35, plan, Today);
    EXPECT_EQ(DayOfPeriodText(pace), "day 10 of 14");
    EXPECT_EQ(DateText(pace.Period->Last), "20/12/26");
    EXPECT_EQ(pace.EarlierUnits, 5);
    EXPECT_EQ(pace.EarlierCalls, 1);
    EXPECT_EQ(pace.UnitsOfDay[0], 30);
    EXPECT_EQ(AverageText(pace), "3.0 Voks a day");
}

// Without a period the average spans the first dated entry to the last: 90 units over 3 to 12
// December, 10 days, give 9.0; the -30 credit lowers Left to 540 but not the average, and there is
// no projection and no bars.
TEST(PeriodPace, WithoutAPeriodTheAverageSpansTheCalls) {
    const UseByDay use = Days({{{2026, 12, 3}, 30, 1, 0}, {{2026, 12, 12}, 60, 2, 0}}, -30);
    const PeriodPace pace = PaceOf(use, 60, Plan{}, Today);
    EXPECT_FALSE(pace.Period);
    EXPECT_EQ(pace.Left, 540);
    EXPECT_EQ(DateText(*pace.FirstEntry), "03/12/26");
    EXPECT_EQ(DateText(*pace.LastEntry), "12/12/26");
    EXPECT_EQ(AverageText(pace), "9.0 Voks a day");
    EXPECT_EQ(ProjectionText(pace), "");
    EXPECT_TRUE(pace.UnitsOfDay.empty());
    // A call timed now stretches the span to today.
    EXPECT_EQ(AverageText(PaceOf(use, 60, Plan{}, Today, 10)), "7.1 Voks a day");
    // With no dated call there is no span to average over, so words take the place of a figure.
    EXPECT_EQ(AverageText(PaceOf(Days({}), 0, Plan{}, Today)), "no calls yet");
}

// From a fixture log: a call at midnight, one entered by hand, a credit, a hand-written line,
// an entry with an empty day, and one from the period before.
class PeriodPaceLogTest : public test::TempFolderTest {};

// The call at midnight counts on 1 December, the manual entry without a weekday on the 8th, and
// the refund with the hand-written line make the undated -20 + 5 = -15.
TEST_F(PeriodPaceLogTest, TheLogByDayGivesTheFigures) {
    const std::string log = folder_ / "voklog.txt";
    WriteBytes(log, HeaderLine + TimedEntry("40", "Fri", "27/11/26", "10:00:00", "00:20:00") +
                        "\r\n" + TimedEntry("3", "Tue", "01/12/26", "00:00:00", "00:03:00") +
                        "\r\n" + ManualEntry("12", "", "08/12/26", "20:00", "12") + "\r\n" +
                        "-20 refund\r\n" + "5 a call I forgot\r\n" +
                        TimedEntry("25", "Wed", "16/12/26", "09:00:00", "00:12:30") + "\r\n");
    const LogByDay byDay = ReadLogByDay(log, Today);
    const PeriodPace pace = PaceOf(SumByDay(byDay.Lines), byDay.Sum, MonthlyFromFirst(), Today);
    // 40 + 3 + 12 - 15 + 25 = 65, the 40 from November included.
    EXPECT_EQ(pace.Used, 65);
    EXPECT_EQ(pace.Left, 535);
    EXPECT_EQ(pace.EarlierUnits, 40);
    EXPECT_EQ(pace.UndatedUnits, -15);
    EXPECT_EQ(pace.UnitsOfDay[0], 3);
    EXPECT_EQ(pace.UnitsOfDay[7], 12);
    EXPECT_EQ(pace.UnitsOfDay[15], 25);
    // Only the period's own 3 + 12 + 25 = 40 units, over 16 days.
    EXPECT_EQ(AverageText(pace), "2.5 Voks a day");
    // 535 - 15 x 40 / 16 = 497.5
    EXPECT_EQ(ProjectionText(pace),
              "At this pace about 498 Voks will be left at the end of the period.");
}

TEST(PeriodPace, TheLinesTheWindowShows) {
    const UseByDay withPeriod = Days({{{2026, 11, 28}, 70, 2, 0}, {{2026, 12, 1}, 320, 4, 0}}, -5);
    // 385 = 70 + 320 - 5; 215 left over 16 days rounds down to 13; the average is 320 / 16.
    EXPECT_EQ(PaceLines(PaceOf(withPeriod, 385, MonthlyFromFirst(), Today)),
              (std::vector<std::string>{"Period 01/12/26 to 31/12/26, day 16 of 31",
                                        "Used 385 Voks, left 215 Voks of 600 Voks",
                                        "Left per day, today included: 13 Voks",
                                        "Average so far: 20.0 Voks a day",
                                        "Dated before 01/12/26: 2 calls, 70 Voks",
                                        "Not dated (credits, lines written by hand): -5 Voks"}));
    // At 20 a day the 215 left run out before the period ends, so the pace runs ahead with 600 but
    // not with 2000, and never without a period.
    EXPECT_TRUE(PaceRunsAhead(PaceOf(withPeriod, 385, MonthlyFromFirst(), Today)));
    EXPECT_FALSE(PaceRunsAhead(PaceOf(withPeriod, 385, MonthlyFromFirst(2000), Today)));
    const UseByDay noPeriod = Days({{{2026, 12, 3}, 1, 1, 0}});
    // Without a period there is no period line and no left per day; the first and last entry stand
    // in their place, and a single unit takes the singular Vok.
    EXPECT_EQ(PaceLines(PaceOf(noPeriod, 1, Plan{}, Today)),
              (std::vector<std::string>{
                  "Used 1 Vok, left 599 Voks of 600 Voks",
                  "First entry 03/12/26, last entry 03/12/26", "Average: 1.0 Voks a day",
                  "A period in the plan ([period] in vokplan.toml) gives the pace."}));
    EXPECT_FALSE(PaceRunsAhead(PaceOf(noPeriod, 1, Plan{}, Today)));
}

// What the chart of the period shows, in words: the days so far of the period alone (not the
// calls before it), the even pace rounded to the nearest unit, and today's bar, a running
// call's units included.
TEST(PeriodPace, TheChartInWords) {
    // The 70 units of 28 November are left out of the 320; the even pace is 600 x 16 / 31 = 309.7,
    // shown as 310.
    const UseByDay runsOut = Days({{{2026, 11, 28}, 70, 2, 0},
                                   {{2026, 12, 1}, 100, 1, 0},
                                   {{2026, 12, 10}, 200, 3, 0},
                                   {{2026, 12, 16}, 20, 1, 0}});
    // 600 x 16 / 31 = 309.7
    EXPECT_EQ(PeriodChartText(PaceOf(runsOut, 390, MonthlyFromFirst(), Today)),
              "Voks a day from 01/12/26 to 31/12/26, day 16 of 31. Used by the period's own calls "
              "so far 320 Voks; an even "
              "pace to the allowance of 600 Voks would have used 310 Voks by today. Today 20 "
              "Voks.");
    const UseByDay lasts = Days({{{2026, 12, 2}, 189, 2, 0}, {{2026, 12, 15}, 100, 1, 0}});
    // With a running call of 31 the period's own use is 289 + 31 = 320, and today's bar is the 31
    // alone, with no dated call today.
    EXPECT_EQ(PeriodChartText(PaceOf(lasts, 289, MonthlyFromFirst(), Today, 31)),
              "Voks a day from 01/12/26 to 31/12/26, day 16 of 31. Used by the period's own calls "
              "so far 320 Voks; an even "
              "pace to the allowance of 600 Voks would have used 310 Voks by today. Today 31 "
              "Voks.");
    // The first of 14 days, 7 Voks a period: half a Vok of even pace rounds up.
    Plan fortnight = MonthlyFromFirst(7);
    // Starting on Today, the period runs from 16 to 29 December; 7 x 1 / 14 = 0.5 rounds up to 1.
    fortnight.Period = PlanPeriod{Today, PeriodUnit::Weeks, 2};
    EXPECT_EQ(PeriodChartText(PaceOf(Days({{Today, 1, 1, 0}}), 1, fortnight, Today)),
              "Voks a day from 16/12/26 to 29/12/26, day 1 of 14. Used by the period's own calls "
              "so far 1 Vok; an even "
              "pace to the allowance of 7 Voks would have used 1 Vok by today. Today 1 Vok.");
    // Without a period there is no chart, so its text is empty.
    EXPECT_EQ(PeriodChartText(PaceOf(lasts, 289, Plan{}, Today)), "");
}

} // namespace
} // namespace vok
