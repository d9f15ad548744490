// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallFigures.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// A row of the rate band, the elapsed milliseconds, the clock text expected, the units used, and
// the milliseconds until the next unit is charged.
struct UseCase {
    Band Rate;
    std::int64_t ElapsedMs;
    const char* Elapsed;
    std::int32_t VoksUsed;
    std::int64_t NextVokInMs;
};

TEST(CallFiguresTest, UseOfCallCountsEveryStartedMinuteAndTheWaitForTheNext) {
    // At exactly one hour, sixty minutes have been charged at two units each, 120, and the
    // sixty-first is charged at 3,601,000 ms, 1000 ms away. The clock text drops the milliseconds,
    // so 60,999 shows 00:01:00.
    const UseCase cases[] = {
        {Band::Daytime, 0, "00:00:00", 0, 1000},           // nothing charged until a full second
        {Band::Daytime, 999, "00:00:00", 0, 1},            //
        {Band::Daytime, 1000, "00:00:01", 2, 60'000},      // daytime: two a minute
        {Band::Evening, 4500, "00:00:04", 1, 56'500},      //
        {Band::Evening, 60'999, "00:01:00", 1, 1},         // the second minute is charged at 61 s
        {Band::Evening, 61'000, "00:01:01", 2, 60'000},    //
        {Band::Daytime, 3'600'000, "01:00:00", 120, 1000}, //
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.ElapsedMs);
        const CallUse use = UseOfCall(c.Rate, c.ElapsedMs);
        EXPECT_EQ(use.Elapsed, c.Elapsed);
        EXPECT_EQ(use.VoksUsed, c.VoksUsed);
        EXPECT_EQ(use.NextVokInMs, c.NextVokInMs);
    }
}

TEST(CallFiguresTest, LeftAfterCallGivesTheUnitsAndTheirHoursAndMinutes) {
    // 562 less 2 leaves 560 units, shown as 9:20, sixty units to the hour.
    const VoksLeftNow left = LeftAfterCall(562, 2);
    EXPECT_EQ(left.Voks, 560);
    EXPECT_EQ(left.HoursMinutes, "9:20");
    EXPECT_EQ(LeftAfterCall(4, 9).HoursMinutes, "0:-5");
    // INT32_MIN less one would overflow the 32-bit count, so an ArithmeticError is expected
    // instead of a wrapped figure.
    EXPECT_THROW(LeftAfterCall(INT32_MIN, 1), ArithmeticError);
}

} // namespace
} // namespace vok
