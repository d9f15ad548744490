// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// "dd", "mm" and "yy" are day, month and two-digit year, "ddd" the day name, "hh", "nn" and "ss"
// hour, minute and second; the 750 ms are dropped, not rounded, so 09.750 shows as 09.
TEST(FormatDateTimeTest, WritesEachField) {
    // Monday 8 January 2001, 13:05:09.750: every field differs, and each has a leading zero.
    const auto moment =
        DateTime::FromParts({2001, 1, 8}, 13 * MsPerHour + 5 * MsPerMinute + 9 * MsPerSecond + 750);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd/mm/yy", "08/01/01"},
        {"ddd", "Mon"},
        {"hh:nn:ss", "13:05:09"},
        {"hh:nn", "13:05"},
        {"hh", "13"},
        {"nn", "05"},
        {"ss", "09"},
        {"ddd dd", "Mon 08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, moment), c.text) << c.pattern;
    }
}

// Fourteen days from a known Sunday, indexed with i % 7, check that the names wrap from Saturday
// back to Sunday.
TEST(FormatDateTimeTest, DayNamesRunSundayToSaturday) {
    // 14 December 2025 was a Sunday.
    const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::int64_t sunday = DaysFromCivil({2025, 12, 14});
    for (int i = 0; i < 14; ++i) {
        // Noon keeps each moment well inside its day.
        const auto moment = DateTime::FromMilliseconds((sunday + i) * MsPerDay + 12 * MsPerHour);
        EXPECT_EQ(FormatDateTime("ddd", moment), names[i % 7]) << "day " << i;
    }
    // Before 1970 too.
    EXPECT_EQ(FormatDateTime("ddd", DateTime::FromMilliseconds(-1)), "Wed");
    EXPECT_EQ(FormatDateTime("ddd", DateTime::FromParts({1969, 7, 20}, 0)), "Sun");
    EXPECT_EQ(FormatDateTime("ddd", DateTime::FromParts({1900, 1, 1}, 0)), "Mon");
}

TEST(FormatDateTimeTest, MidnightAndTheTurnOfTheCentury) {
    EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn:ss", DateTime::FromParts({2000, 2, 29}, 0)),
              "29/02/00 00:00:00");
    // MsPerDay - 1 is the last millisecond of 31/12/99; the fraction is cut off, so it shows
    // 23:59:59 and does not roll into 2000.
    EXPECT_EQ(
        FormatDateTime("dd/mm/yy hh:nn:ss", DateTime::FromParts({1999, 12, 31}, MsPerDay - 1)),
        "31/12/99 23:59:59");
}

// "/" and ":" in the pattern stand for the locale's date and time separators, swapped in as the
// text is written.
TEST(FormatDateTimeTest, SeparatorsComeFromTheLocale) {
    LocaleSettings locale;
    locale.DateSeparator = '.';
    locale.TimeSeparator = '-';
    const auto moment = DateTime::FromParts({2026, 12, 15}, 10 * MsPerHour + 30 * MsPerMinute);
    EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn", moment, locale), "15.12.26 10-30");
}

// Hours are not wrapped at 24 and grow past two digits (100:00:00); any fraction of a second is
// cut off, so 999 ms is 00:00:00.
TEST(ElapsedTextTest, ShowsHoursAsTheyAre) {
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {30 * MsPerSecond, "00:00:30"},
        {MsPerHour + 2 * MsPerMinute + 3 * MsPerSecond, "01:02:03"},
        {MsPerDay - MsPerSecond, "23:59:59"},
        {MsPerDay + 30 * MsPerSecond, "24:00:30"},
        {100 * MsPerHour, "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElapsedText(c.ms), c.text) << c.ms << " ms";
    }
}

// Day numbers count from 1 January 1970 as day 0, with earlier days negative; 1 March 2000 is day
// 11,017.
TEST(CivilDaysTest, KnownDays) {
    EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(DaysFromCivil({1969, 12, 31}), -1);
    EXPECT_EQ(DaysFromCivil({2000, 3, 1}), 11017);
    EXPECT_EQ(CivilFromDays(20436), (CivilDate{2025, 12, 14}));
}

// Walks every day of five centuries: each day converts back to itself and follows the one
// before in the calendar, so month lengths and leap years (1900 not, 2000 yes) are right.
TEST(CivilDaysTest, RoundTripOverEveryDay) {
    const std::int64_t first = DaysFromCivil({1800, 1, 1});
    const std::int64_t last = DaysFromCivil({2300, 12, 31});
    // Starting one day before the range gives the first comparison a real predecessor, checked to
    // be 31 December 1799.
    CivilDate previous = CivilFromDays(first - 1);
    ASSERT_EQ(previous, (CivilDate{1799, 12, 31}));
    int leapDays = 0;
    for (std::int64_t days = first; days <= last; ++days) {
        const CivilDate date = CivilFromDays(days);
        ASSERT_EQ(DaysFromCivil(date), days);
        ASSERT_TRUE(IsRealDate(date.Year, date.Month, date.Day));
        // Within a month each day is exactly one after the previous.
        const bool nextDay = date.Year == previous.Year && date.Month == previous.Month &&
                             date.Day == previous.Day + 1;
        // A month change is valid only on day 1, when the previous day + 1 is not a real date, and
        // either the month rises by one or December gives way to January of the next year.
        const bool nextMonth =
            date.Day == 1 && !IsRealDate(previous.Year, previous.Month, previous.Day + 1) &&
            (date.Month == previous.Month + 1 ||
             (date.Month == 1 && previous.Month == 12 && date.Year == previous.Year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << date.Year << "-" << date.Month << "-" << date.Day;
        // Each 29 February found is counted, so a missing or extra leap day shows in the total.
        leapDays += date.Month == 2 && date.Day == 29 ? 1 : 0;
        previous = date;
    }
    // 1800-2300 has 126 years divisible by 4, less 1800, 1900, 2100, 2200, 2300.
    EXPECT_EQ(leapDays, 121);
}

// Covers the century rule (1900 not leap, 2000 leap), a 30-day month, and a month or day outside
// its range.
TEST(CivilDaysTest, RealDates) {
    EXPECT_TRUE(IsRealDate(2024, 2, 29));
    EXPECT_TRUE(IsRealDate(2000, 2, 29));
    EXPECT_FALSE(IsRealDate(1900, 2, 29));
    EXPECT_FALSE(IsRealDate(2026, 2, 29));
    EXPECT_FALSE(IsRealDate(2026, 4, 31));
    EXPECT_FALSE(IsRealDate(2026, 13, 1));
    EXPECT_FALSE(IsRealDate(2026, 1, 0));
}

} // namespace
} // namespace vok
