// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTimeReading.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/Plan.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::ErrorText;

// Fixed reference day: it supplies the year when the text omits one and the century for two-digit
// years.
constexpr CivilDate Today{2026, 12, 15};

// Spaces may surround numbers and slashes; "15/6" takes today's year, and "99" becomes 2099, not
// 1999, since the century is today's with no sliding window; "29/02/00" is real because 2000 is a
// leap year.
TEST(ReadDateTest, ReadsDayMonthYear) {
    const struct {
        const char* text;
        CivilDate date;
    } cases[] = {
        {"15/12/26", {2026, 12, 15}},       {"1/1/01", {2001, 1, 1}},
        {"31/12/99", {2099, 12, 31}},       {"29/02/00", {2000, 2, 29}},
        {"29/02/2024", {2024, 2, 29}},      {"5/6/1999", {1999, 6, 5}},
        {"  1 / 2 / 2003  ", {2003, 2, 1}}, {"15/6", {2026, 6, 15}},
        {" 31 /12 ", {2026, 12, 31}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryReadDate(c.text, Today), c.date) << c.text;
        EXPECT_EQ(ReadDate(c.text, Today), c.date) << c.text;
    }
}

// The century follows the reference date alone: on 31/12/1999 "01" is 1901, and on 1/1/2100 "99"
// is 2199.
TEST(ReadDateTest, TwoDigitYearsFallInTodaysCentury) {
    EXPECT_EQ(TryReadDate("1/1/01", {1999, 12, 31}), (CivilDate{1901, 1, 1}));
    EXPECT_EQ(TryReadDate("1/1/99", {2100, 1, 1}), (CivilDate{2199, 1, 1}));
}

// Only "/" separates; "29/2" fails because it takes the year 2026, which is not a leap year;
// trailing characters, empty fields and signs are refused.
TEST(ReadDateTest, RefusesWhatIsNoRealDate) {
    const char* const cases[] = {
        "31/02/26", "29/02/2026", "29/02/26", "29/2",      "31/4/26", "32/1/26", "0/1/26",
        "1/13/26",  "1/0/26",     "",         "15",        "/",       "1/1/1/1", "15-12-26",
        "15.12.26", "a/1/26",     "1//26",    "15/12/26x", "1/1/",    "-1/1/26",
    };
    for (const char* text : cases) {
        EXPECT_EQ(TryReadDate(text, Today), std::nullopt) << text;
    }
}

// The message quotes the text exactly as given, surrounding spaces included.
TEST(ReadDateTest, ErrorNamesTheText) {
    EXPECT_EQ(ErrorText<ConversionError>([] { ReadDate("31/02/26", Today); }),
              "'31/02/26' is not a valid date");
    EXPECT_EQ(ErrorText<ConversionError>([] { ReadDate(" x ", Today); }),
              "' x ' is not a valid date");
}

// Minutes and seconds may be left out; AM or PM, in either case and with or without a space, may
// come before or after the time; 12 AM is midnight and 12 PM noon.
TEST(ReadTimeTest, ReadsHoursMinutesSeconds) {
    const struct {
        const char* text;
        std::int64_t ms;
    } cases[] = {
        {"8", 8 * MsPerHour},
        {"08:00", 8 * MsPerHour},
        {"18:00:00", 18 * MsPerHour},
        {"0", 0},
        {"23:59:59", MsPerDay - MsPerSecond},
        {"  9 : 05 : 07  ", 9 * MsPerHour + 5 * MsPerMinute + 7 * MsPerSecond},
        {"12 AM", 0},
        {"12:30 am", 30 * MsPerMinute},
        {"12 PM", 12 * MsPerHour},
        {"1 PM", 13 * MsPerHour},
        {"1pm", 13 * MsPerHour},
        {"11:59:59 pm", MsPerDay - MsPerSecond},
        {"PM 1", 13 * MsPerHour},
        {" am 7:15 ", 7 * MsPerHour + 15 * MsPerMinute},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryReadTime(c.text), c.ms) << c.text;
        EXPECT_EQ(ReadTime(c.text), c.ms) << c.text;
    }
}

// With AM or PM the hour must be 1 to 12, so "13 PM" and "0 AM" fail; without them "24:00" is out
// of range, and only ":" separates fields.
TEST(ReadTimeTest, RefusesWhatIsNoTime) {
    const char* const cases[] = {
        "24:00", "23:60", "12:00:60", "13 PM", "0 AM",    "",        "  ", "AM",   "8:",
        ":30",   "8::00", "1:2:3:4",  "8x",    "8 PM AM", "AM 8 PM", "-1", "8.30", "8 P M",
    };
    for (const char* text : cases) {
        EXPECT_EQ(TryReadTime(text), std::nullopt) << text;
    }
}

TEST(ReadTimeTest, ErrorNamesTheText) {
    EXPECT_EQ(ErrorText<ConversionError>([] { ReadTime("24:00"); }), "'24:00' is not a valid time");
}

// The default plan's peak limits are 8:00 and 18:00, so these texts read back to exactly its
// fields.
TEST(ReadTimeTest, BandLimitsReadBack) {
    EXPECT_EQ(ReadTime("08:00"), Plan{}.PeakFromMs);
    EXPECT_EQ(ReadTime("18:00"), Plan{}.PeakToMs);
}

} // namespace
} // namespace vok
