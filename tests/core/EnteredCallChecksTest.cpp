// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EnteredCallChecks.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace vok {
namespace {

// DateFieldPasses checks the pieces of a "dd/mm/yy" text: exactly eight characters, two digits in
// each piece, slashes between them, a day from 01 to 31 and a month from 01 to 12. It does not
// check that the day exists in that month, so "31/02/26" passes. A one-digit piece, another
// separator, a four-digit year or letters in any piece fail.
TEST(EnteredCallChecksTest, DateFieldChecksPiecesNotTheCalendar) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"15/12/26", true},   {"01/01/00", true},  {"31/12/99", true},  {"31/02/26", true},
        {"1/1/01", false},    {"32/01/26", false}, {"00/01/26", false}, {"15/13/26", false},
        {"15/00/26", false},  {"15-12-26", false}, {"15/12-26", false}, {"15/12/2026", false},
        {"15/12/260", false}, {"15/12/", false},   {"15/12/ab", false}, {"ab/12/26", false},
        {"15/ab/26", false},  {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFieldPasses(c.text), c.passes) << c.text;
    }
}

// The year piece is never range-checked. "%02d" pads each year to two digits, so year 5 gives
// "28/02/05", and all 100 texts from "28/02/00" to "28/02/99" pass.
TEST(EnteredCallChecksTest, DateFieldTakesEveryTwoDigitYear) {
    for (int year = 0; year <= 99; ++year) {
        char text[16];
        std::snprintf(text, sizeof text, "28/02/%02d", year);
        EXPECT_TRUE(DateFieldPasses(text)) << text;
    }
}

// Only a whole number from 1 to INT32_MAX gives a value. Zero, a sign, letters, a trailing space,
// a decimal point and "2147483648" (one past INT32_MAX) all give nullopt.
TEST(EnteredCallChecksTest, DurationMustBePositive) {
    EXPECT_EQ(DurationFieldMinutes("15"), 15);
    EXPECT_EQ(DurationFieldMinutes("1"), 1);
    EXPECT_EQ(DurationFieldMinutes("2147483647"), INT32_MAX);
    for (const char* text : {"0", "-5", "abc", "", "15 ", "1.5", "2147483648"}) {
        EXPECT_EQ(DurationFieldMinutes(text), std::nullopt) << text;
    }
}

// Only "hh:mm" at the start is checked, with hours 00 to 23 and minutes 00 to 59. Whatever follows
// is ignored, so "09:30:99" and "12:00 junk" pass, while a one-digit hour or a text shorter than
// five characters fails.
TEST(EnteredCallChecksTest, StartTimeFieldChecksTheFirstFiveCharacters) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"23:59", true},      {"00:00", true}, {"09:30", true},  {"09:30:99", true},
        {"12:00 junk", true}, {"9:30", false}, {"24:00", false}, {"12:60", false},
        {"12-30", false},     {"12:", false},  {"12:3x", false}, {"ab:30", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartTimeFieldPasses(c.text), c.passes) << c.text;
    }
}

} // namespace
} // namespace vok
