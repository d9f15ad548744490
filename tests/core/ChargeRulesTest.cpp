// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChargeRules.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::ErrorText;

// Gives milliseconds since midnight; At(7, 59, 59, 999) is 28,799,999, one millisecond before 8:00
// (28,800,000), so the band limits can be tested to the millisecond.
constexpr std::int64_t At(int hours, int minutes, int seconds = 0, int ms = 0) {
    return hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond + ms;
}

// One expectation: the day's three-letter name, the moment in that day in milliseconds, and the
// band it must fall in.
struct BandCase {
    const char* day;
    std::int64_t msOfDay;
    Band band;
};

constexpr Band E = Band::Evening;
constexpr Band D = Band::Daytime;

// A timed call's daytime runs from 8:00:00.000 through 18:00:00.000 on weekdays; a single
// millisecond past 18:00 is already evening, so both limits are inclusive at millisecond
// precision.
TEST(ChargeRulesTest, TimedCallDaytimeIncludesBothLimits) {
    const BandCase cases[] = {
        {"Mon", At(7, 59, 59, 999), E}, {"Mon", At(8, 0), D},
        {"Mon", At(12, 0), D},          {"Fri", At(18, 0), D},
        {"Mon", At(18, 0, 0, 1), E},    {"Mon", At(18, 0, 0, 500), E},
        {"Wed", At(0, 0), E},           {"Thu", At(23, 59, 59, 999), E},
        {"Sat", At(12, 0), E},          {"Sun", At(12, 0), E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandOfTimedCall(c.day, c.msOfDay), c.band) << c.day << " " << c.msOfDay;
    }
}

// An entered call's limits sit at whole minutes: 8:00 is still evening and 8:01 daytime, while
// 18:00 is daytime and 18:01 evening.
TEST(ChargeRulesTest, EnteredCallDaytimeStartsAfterEight) {
    const BandCase cases[] = {
        {"Mon", At(7, 0), E},  {"Mon", At(8, 0), E},   {"Mon", At(8, 1), D},  {"Tue", At(18, 0), D},
        {"Mon", At(18, 1), E}, {"Wed", At(23, 59), E}, {"Sat", At(12, 0), E}, {"Sun", At(12, 0), E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandOfEnteredCall(c.day, c.msOfDay), c.band) << c.day << " " << c.msOfDay;
    }
}

TEST(ChargeRulesTest, WeekendIsSaturdayAndSunday) {
    // At noon only the weekend is off-peak; a name that is no day goes by the time, as a weekday.
    for (const char* day : {"Sat", "Sun"}) {
        EXPECT_EQ(BandOfTimedCall(day, At(12, 0)), E) << day;
    }
    // "sat" is lowercase, so, like the empty name, it matches no day and is treated as a weekday
    // at noon.
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "sat", ""}) {
        EXPECT_EQ(BandOfTimedCall(day, At(12, 0)), D) << day;
    }
}

// A minute is charged as soon as its first full second passes: 999 ms is 0 minutes, 1000 ms is 1,
// 60,999 ms is still 1, and 61,000 ms is 2; a day plus 30 s is 1440 + 1 = 1441.
TEST(ChargeRulesTest, MinuteCountsOnceASecondOfItHasPassed) {
    const struct {
        std::int64_t ms;
        std::int32_t minutes;
    } cases[] = {
        {0, 0},
        {500, 0},
        {900, 0},
        {999, 0},
        {1000, 1},
        {60 * MsPerSecond, 1},
        {60 * MsPerSecond + 999, 1},
        {61 * MsPerSecond, 2},
        {MsPerDay + 30 * MsPerSecond, 1441},
        {INT32_MAX * MsPerMinute, INT32_MAX},
    };
    // The last case is the largest count that fits an int32, reached exactly on a minute boundary.
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesOfElapsed(c.ms), c.minutes) << c.ms << " ms";
    }
}

TEST(ChargeRulesTest, TooManyMinutesOverflow) {
    // One second into the minute past INT32_MAX.
    EXPECT_THROW(MinutesOfElapsed(INT32_MAX * MsPerMinute + MsPerSecond), ArithmeticError);
    // The 1LL keeps INT32_MAX + 1 from overflowing in the test itself before it reaches the call.
    EXPECT_THROW(MinutesOfElapsed((INT32_MAX + 1LL) * MsPerMinute), ArithmeticError);
}

// Daytime doubles the minutes: INT32_MAX / 2 is 1,073,741,823, doubled 2,147,483,646 (INT32_MAX -
// 1); one more minute doubles to 2,147,483,648, past INT32_MAX, so it throws rather than wrap.
TEST(ChargeRulesTest, DaytimeCostsTwiceAsMuch) {
    EXPECT_EQ(UnitsFor(15, E), 15);
    EXPECT_EQ(UnitsFor(15, D), 30);
    EXPECT_EQ(UnitsFor(0, D), 0);
    EXPECT_EQ(UnitsFor(INT32_MAX, E), INT32_MAX);
    EXPECT_EQ(UnitsFor(INT32_MAX / 2, D), INT32_MAX - 1);
    EXPECT_EQ(ErrorText<ArithmeticError>([] { UnitsFor(INT32_MAX / 2 + 1, D); }),
              "Arithmetic overflow");
}

} // namespace
} // namespace vok
