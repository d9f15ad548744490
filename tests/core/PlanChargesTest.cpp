// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BillingPeriod.h"
#include "core/CallFigures.h"
#include "core/ChargeRules.h"
#include "core/Errors.h"
#include "core/HoursMinutes.h"
#include "core/Plan.h"

#include <gtest/gtest.h>
#include <vector>

namespace vok {
namespace {

// The daytime band takes the [peak] keys and the evening band the [offpeak] keys, as the dearer
// plan shows.
constexpr Band D = Band::Daytime;
constexpr Band E = Band::Evening;

// Milliseconds into the day; ms may be negative, so At(8, 0, -1) is one ms before 08:00.
constexpr std::int64_t At(std::int64_t hours, std::int64_t minutes, std::int64_t ms = 0) {
    return hours * MsPerHour + minutes * MsPerMinute + ms;
}

// The units a call of ElapsedMs in that band has used, and the wait until the count next rises.
struct TimedCall {
    Band Rate;
    std::int64_t ElapsedMs;
    std::int32_t VoksUsed;
    std::int64_t NextVokInMs;
};

// Timed and Entered differ at the band's opening instant: a timed call from exactly 08:00 is
// daytime, a call entered as starting at 08:00 is evening, while at exactly 18:00 both are still
// daytime.
struct BandAt {
    const char* Day;
    std::int64_t MsOfDay;
    Band Timed;   // a call timed from this moment
    Band Entered; // a call entered as starting at this moment
};

struct EnteredCall {
    Band Rate;
    std::int32_t Minutes;
    std::int32_t Voks;
};

// Units as hours and minutes of off-peak talk, truncated toward zero with both parts signed, so
// -65 gives "-1:-5".
struct UnitsTime {
    std::int32_t Units;
    const char* HoursMinutes;
};

// A plan file and what it charges, every figure worked out by hand from its keys.
struct PlanFigures {
    const char* Name;
    const char* Text;
    std::vector<TimedCall> Timed;
    std::vector<BandAt> Bands;
    std::vector<EnteredCall> Entered;
    std::vector<UnitsTime> Times;
};

// The built-in plan's limits: 08:00 and 18:00 on Monday to Friday.
const std::vector<BandAt> BuiltInBands = {
    {"Mon", At(8, 0), D, E},  {"Mon", At(8, 0, -1), E, E}, {"Mon", At(8, 0, 1), D, D},
    {"Fri", At(18, 0), D, D}, {"Fri", At(18, 0, 1), E, E}, {"Fri", At(18, 1), E, E},
    {"Sat", At(12, 0), E, E}, {"Sun", At(12, 0), E, E},    {"Wed", At(0, 0), E, E},
    {"", At(12, 0), D, D}, // a day the calendar has not: by the time alone
};

// Every started minute, counted once a full second of it has passed.
const std::vector<TimedCall> BuiltInTimed = {
    {D, 0, 0, 1000},           {D, 999, 0, 1},        {D, 1000, 2, 60'000},
    {E, 4500, 1, 56'500},      {E, 60'999, 1, 1},     {E, 61'000, 2, 60'000},
    {D, 3'600'000, 120, 1000}, {E, -30'000, 0, 1000}, // a start later than now counts as just
                                                      // started
};

// With 30-second blocks 31 s is 2 blocks, 2 units evening and 4 daytime; with a 60-second minimum,
// 1 s costs 60 units and the next comes at 61 s; 600 units at 3 an off-peak minute are 200
// minutes, "3:20".
const PlanFigures Plans[] = {
    {"the built-in plan, without a file",
     "",
     BuiltInTimed,
     BuiltInBands,
     {{D, 15, 30}, {E, 15, 15}, {E, 1, 1}},
     {{562, "9:22"}, {600, "10:00"}, {-65, "-1:-5"}}},
    {"peak 09:00-19:00 Monday to Saturday",
     "[peak]\ndays = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", \"Fri\", \"Sat\"]\nfrom = \"09:00\"\n"
     "to = \"19:00\"\n",
     BuiltInTimed,
     {
         {"Sat", At(9, 0), D, E},
         {"Sat", At(9, 0, -1), E, E},
         {"Sat", At(9, 1), D, D},
         {"Mon", At(8, 30), E, E},
         {"Sat", At(19, 0), D, D},
         {"Sat", At(19, 0, 1), E, E},
         {"Tue", At(18, 30), D, D},
         {"Sun", At(12, 0), E, E},
     },
     {{D, 15, 30}, {E, 15, 15}},
     {{562, "9:22"}}},
    {"per-second billing with a first minute",
     "[blocks]\nseconds = 1\nminimum_seconds = 60\n",
     {
         {E, 0, 0, 1000},
         {E, 999, 0, 1},
         {E, 1000, 60, 60'000}, // charged at all: a whole minute, the next second at 61 s
         {D, 1000, 120, 60'000},
         {E, 30'000, 60, 31'000},
         {E, 60'999, 60, 1},
         {E, 61'000, 61, 1000},
         {E, 61'500, 61, 500},
         {D, 3'600'000, 7200, 1000},
     },
     BuiltInBands,
     {{E, 1, 60}, {E, 2, 120}, {D, 3, 360}},
     // A unit buys a second: 600 units, ten minutes.
     {{600, "0:10"}, {59, "0:00"}, {3600, "1:00"}, {-61, "0:-1"}}},
    {"30-second blocks",
     "[blocks]\nseconds = 30\n",
     {
         {E, 999, 0, 1},
         {E, 1000, 1, 30'000},
         {E, 30'999, 1, 1},
         {E, 31'000, 2, 30'000},
         {D, 31'000, 4, 30'000},
         {E, 60'000, 2, 1000},
         {E, 61'000, 3, 30'000},
     },
     BuiltInBands,
     {{E, 1, 2}, {D, 3, 12}},
     // A unit buys half a minute, toward zero.
     {{600, "5:00"}, {5, "0:02"}, {1, "0:00"}, {-3, "0:-1"}}},
    {"a free first 5 seconds",
     "[blocks]\nfree_seconds = 5\n",
     {
         {E, 1000, 0, 4000},
         {E, 4999, 0, 1},
         {E, 5000, 1, 56'000}, // the whole call counts, its first 5 seconds too
         {D, 5000, 2, 56'000},
         {E, 61'000, 2, 60'000},
     },
     BuiltInBands,
     {{E, 1, 1}, {D, 2, 4}},
     {{562, "9:22"}}},
    {"allowance 1000 with the warning at 50",
     "allowance = 1000\nwarn_below = 50\n",
     BuiltInTimed,
     BuiltInBands,
     {{D, 15, 30}},
     {{1000, "16:40"}}},
    {"dearer bands: 3 and 5 units a block",
     "[peak]\nunits = 5\n[offpeak]\nunits = 3\n",
     {{D, 1000, 5, 60'000}, {E, 61'000, 6, 60'000}},
     BuiltInBands,
     {{D, 2, 10}, {E, 2, 6}},
     // Three units buy an off-peak minute.
     {{600, "3:20"}, {2, "0:00"}, {-7, "0:-2"}}},
};

// Each plan is parsed from its text; LeftAfterCall with nothing used must give the same hours and
// minutes as UnitsAsHoursMinutes.
TEST(PlanChargesTest, EachPlanChargesItsCallsAsWorkedOutByHand) {
    for (const PlanFigures& p : Plans) {
        SCOPED_TRACE(p.Name);
        const Plan plan = ParsePlan(p.Text);
        for (const TimedCall& c : p.Timed) {
            SCOPED_TRACE("timed " + std::string(BandName(c.Rate)) + " " +
                         std::to_string(c.ElapsedMs) + " ms");
            const CallUse use = UseOfCall(c.Rate, c.ElapsedMs, plan);
            EXPECT_EQ(use.VoksUsed, c.VoksUsed);
            EXPECT_EQ(use.NextVokInMs, c.NextVokInMs);
        }
        for (const BandAt& c : p.Bands) {
            SCOPED_TRACE(std::string(c.Day) + " " + std::to_string(c.MsOfDay) + " ms");
            EXPECT_EQ(BandOfTimedCall(c.Day, c.MsOfDay, plan), c.Timed);
            EXPECT_EQ(BandOfEnteredCall(c.Day, c.MsOfDay, plan), c.Entered);
        }
        for (const EnteredCall& c : p.Entered) {
            SCOPED_TRACE("entered " + std::to_string(c.Minutes) + " minutes");
            EXPECT_EQ(UnitsOfEnteredCall(c.Rate, c.Minutes, plan), c.Voks);
        }
        for (const UnitsTime& c : p.Times) {
            SCOPED_TRACE(c.Units);
            EXPECT_EQ(UnitsAsHoursMinutes(c.Units, plan), c.HoursMinutes);
            EXPECT_EQ(LeftAfterCall(c.Units, 0, plan).HoursMinutes, c.HoursMinutes);
        }
    }
}

// The one computation of a call's figures counts as the built-in rules did before plans.
TEST(PlanChargesTest, TheBuiltInPlanChargesAsTheFixedRules) {
    const Plan plan;
    // From -2 s to 185 s in quarter seconds the default plan's blocks are MinutesOfElapsed,
    // daytime costs two units a block and evening one.
    for (std::int64_t ms = -2000; ms <= 185'000; ms += 250) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(BlocksOfElapsed(ms, plan), MinutesOfElapsed(ms));
        EXPECT_EQ(UseOfCall(D, ms, plan).VoksUsed, 2 * MinutesOfElapsed(ms));
        EXPECT_EQ(UseOfCall(E, ms, plan).VoksUsed, MinutesOfElapsed(ms));
    }
    for (std::int32_t units : {0, 1, 59, 60, 61, 600, -1, -60, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(UnitsAsHoursMinutes(units, plan), HoursMinutesText(units)) << units;
    }
    // The form without a plan uses the built-in one: -2147483648 minutes are -35791394 hours and
    // -8 minutes.
    EXPECT_EQ(UnitsAsHoursMinutes(INT32_MIN), "-35791394:-8");
}

TEST(PlanChargesTest, TheWaitForTheNextVokIsWhenTheFiguresNextChange) {
    for (const PlanFigures& p : Plans) {
        SCOPED_TRACE(p.Name);
        const Plan plan = ParsePlan(p.Text);
        // For each plan, every 37 ms up to 125 s in the evening band, the wait is positive, the
        // units stay the same one ms before it ends and rise when it ends.
        for (std::int64_t ms = 0; ms <= 125'000; ms += 37) {
            const CallUse now = UseOfCall(E, ms, plan);
            const std::int64_t next = ms + now.NextVokInMs;
            ASSERT_GT(now.NextVokInMs, 0) << ms;
            EXPECT_EQ(UseOfCall(E, next - 1, plan).VoksUsed, now.VoksUsed) << ms;
            EXPECT_GT(UseOfCall(E, next, plan).VoksUsed, now.VoksUsed) << ms;
        }
    }
}

TEST(PlanChargesTest, ChargesPastThe32BitRangeRaise) {
    const Plan perSecond = ParsePlan("[blocks]\nseconds = 1\n");
    // INT32_MAX seconds are INT32_MAX one-second blocks; a second more no longer fits in 32 bits
    // and throws.
    EXPECT_EQ(BlocksOfElapsed(INT32_MAX * MsPerSecond, perSecond), INT32_MAX);
    EXPECT_THROW(BlocksOfElapsed((INT32_MAX + 1LL) * MsPerSecond, perSecond), ArithmeticError);
    const Plan dear = ParsePlan("[peak]\nunits = 1000\n");
    // 2,147,484 minutes at 1000 units are 2,147,484,000, above INT32_MAX of 2,147,483,647, so it
    // throws; a minute less fits.
    EXPECT_THROW(UnitsOfEnteredCall(D, 2'147'484, dear), ArithmeticError);
    EXPECT_EQ(UnitsOfEnteredCall(D, 2'147'483, dear), 2'147'483'000);
}

TEST(PlanChargesTest, AMonthlyPeriodFromThe31stEndsOnTheLastDayOfShorterMonths) {
    const Plan plan = ParsePlan("[period]\nstarts = 2027-01-31\nlength = \"1 month\"\n");
    ASSERT_TRUE(plan.Period.has_value());
    // A month from 31 January ends on 28 February; the next runs from 1 to 30 March, and the one
    // after from 31 March to 30 April.
    EXPECT_EQ(PeriodContaining(*plan.Period, {2027, 2, 14}),
              (BillingPeriod{{2027, 1, 31}, {2027, 2, 28}}));
    EXPECT_EQ(PeriodContaining(*plan.Period, {2027, 3, 1}),
              (BillingPeriod{{2027, 3, 1}, {2027, 3, 30}}));
    EXPECT_EQ(PeriodContaining(*plan.Period, {2027, 4, 15}),
              (BillingPeriod{{2027, 3, 31}, {2027, 4, 30}}));
}

} // namespace
} // namespace vok
