#include "core/ChargeRules.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::ErrorText;

constexpr std::int64_t At(int hours, int minutes, int seconds = 0, int ms = 0) {
    return hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond + ms;
}

struct BandCase {
    const char* day;
    std::int64_t msOfDay;
    bool evening;
};

TEST(ChargeRulesTest, TimedCallDaytimeIncludesBothLimits) {
    const BandCase cases[] = {
        {"Mon", At(7, 59, 59, 999), true}, {"Mon", At(8, 0), false},
        {"Mon", At(12, 0), false},         {"Fri", At(18, 0), false},
        {"Mon", At(18, 0, 0, 1), true},    {"Mon", At(18, 0, 0, 500), true},
        {"Wed", At(0, 0), true},           {"Thu", At(23, 59, 59, 999), true},
        {"Sat", At(12, 0), true},          {"Sun", At(12, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandOfTimedCall(c.day, c.msOfDay), c.evening) << c.day << " " << c.msOfDay;
    }
}

TEST(ChargeRulesTest, EnteredCallDaytimeStartsAfterEight) {
    const BandCase cases[] = {
        {"Mon", At(7, 0), true},   {"Mon", At(8, 0), true},  {"Mon", At(8, 1), false},
        {"Tue", At(18, 0), false}, {"Mon", At(18, 1), true}, {"Wed", At(23, 59), true},
        {"Sat", At(12, 0), true},  {"Sun", At(12, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandOfEnteredCall(c.day, c.msOfDay), c.evening) << c.day << " " << c.msOfDay;
    }
}

TEST(ChargeRulesTest, WeekendIsSaturdayAndSunday) {
    for (const char* day : {"Sat", "Sun"}) {
        EXPECT_TRUE(IsWeekendDay(day)) << day;
    }
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "sat", ""}) {
        EXPECT_FALSE(IsWeekendDay(day)) << day;
    }
}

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
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesOfElapsed(c.ms), c.minutes) << c.ms << " ms";
    }
}

TEST(ChargeRulesTest, TooManyMinutesOverflow) {
    // One second into the minute past INT32_MAX.
    EXPECT_THROW(MinutesOfElapsed(INT32_MAX * MsPerMinute + MsPerSecond), ArithmeticError);
    EXPECT_THROW(MinutesOfElapsed((INT32_MAX + 1LL) * MsPerMinute), ArithmeticError);
}

TEST(ChargeRulesTest, DaytimeCostsTwiceAsMuch) {
    EXPECT_EQ(UnitsFor(15, true), 15);
    EXPECT_EQ(UnitsFor(15, false), 30);
    EXPECT_EQ(UnitsFor(0, false), 0);
    EXPECT_EQ(UnitsFor(INT32_MAX, true), INT32_MAX);
    EXPECT_EQ(UnitsFor(INT32_MAX / 2, false), INT32_MAX - 1);
    EXPECT_EQ(ErrorText<ArithmeticError>([] { UnitsFor(INT32_MAX / 2 + 1, false); }),
              "Arithmetic overflow");
}

} // namespace
} // namespace vok
