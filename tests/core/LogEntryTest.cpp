// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogEntry.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// Characters first..last of a line, counted from 1 as the log's columns are.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
    // Column numbers are 1-based and inclusive, so Columns(line, 13, 20) is substr(12, 8).
    return line.substr(first - 1, last - first + 1);
}

// Units are left-aligned in columns 1 to 3, and each field is followed by three spaces before the
// next one. The day takes 7 to 9, the date 13 to 20, the start 24 to 31 and the length 35 to 42,
// 42 characters in all.
TEST(LogEntryTest, TimedEntryColumns) {
    const std::string line = TimedEntry("2", "Mon", "15/12/26", "10:00:00", "00:00:30");
    EXPECT_EQ(line, "2     Mon   15/12/26   10:00:00   00:00:30");
    EXPECT_EQ(Columns(line, 1, 3), "2  ");
    EXPECT_EQ(Columns(line, 4, 6), "   ");
    EXPECT_EQ(Columns(line, 7, 9), "Mon");
    EXPECT_EQ(Columns(line, 13, 20), "15/12/26");
    EXPECT_EQ(Columns(line, 24, 31), "10:00:00");
    EXPECT_EQ(Columns(line, 35, 42), "00:00:30");
    EXPECT_EQ(line.size(), 42u);
}

// Units never get fewer than three spaces after them, so a longer unit text pushes every later
// field to the right instead of being cut.
TEST(LogEntryTest, LongUnitsAreNotCut) {
    EXPECT_EQ(TimedEntry("120", "Tue", "15/12/26", "10:00:00", "01:00:00"),
              "120   Tue   15/12/26   10:00:00   01:00:00");
    EXPECT_EQ(TimedEntry("1234", "Tue", "15/12/26", "10:00:00", "10:17:00"),
              "1234   Tue   15/12/26   10:00:00   10:17:00");
}

// The "hh:mm" start fills columns 24 to 28, ten spaces follow, and the minutes begin at column 39.
TEST(LogEntryTest, ManualEntryHasTenSpacesBeforeTheDuration) {
    const std::string line = ManualEntry("30", "Tue", "15/12/26", "10:00", "15");
    EXPECT_EQ(line, "30    Tue   15/12/26   10:00          15");
    EXPECT_EQ(Columns(line, 24, 28), "10:00");
    EXPECT_EQ(Columns(line, 29, 38), std::string(10, ' '));
    EXPECT_EQ(line.substr(38), "15");
}

// An empty day still takes its three columns. An entry with every field empty but the duration is
// 3 + 3 + 3 + 3 + 10 = 22 spaces, then the minutes.
TEST(LogEntryTest, EmptyDayKeepsItsSpaces) {
    EXPECT_EQ(TimedEntry("2", "", "15/12/26", "10:00:00", "00:00:30"),
              "2        15/12/26   10:00:00   00:00:30");
    EXPECT_EQ(ManualEntry("", "", "", "", "5"), std::string(3 + 3 + 3 + 3 + 10, ' ') + "5");
}

} // namespace
} // namespace vok
