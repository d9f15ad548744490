// SPDX-License-Identifier: GPL-3.0-or-later
// The short texts the windows show: hours and minutes of units, and error reports.
#include "core/Errors.h"
#include "core/HoursMinutes.h"
#include "core/ZeroPadded.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace vok {
namespace {

TEST(HoursMinutesTextTest, MinutesKeepTheSign) {
    const struct {
        std::int32_t units;
        const char* text;
    } cases[] = {
        {600, "10:00"},
        {65, "1:05"},
        {9, "0:09"},
        {0, "0:00"},
        {60, "1:00"},
        {-5, "0:-5"},
        {-65, "-1:-5"},
        {-60, "-1:00"},
        {-599, "-9:-59"},
        {INT32_MAX, "35791394:07"},
        {INT32_MIN, "-35791394:-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoursMinutesText(c.units), c.text) << c.units;
    }
}

TEST(ZeroPaddedTest, PadsOnlyUpToTheWidth) {
    const struct {
        std::int64_t value;
        std::size_t width;
        const char* text;
    } cases[] = {
        {5, 2, "05"},      {12, 2, "12"}, {-5, 2, "-5"},
        {123, 2, "123"},   {0, 2, "00"},  {987, 4, "0987"},
        {2026, 4, "2026"}, {7, 0, "7"},   {INT64_MIN, 2, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZeroPadded(c.value, c.width), c.text) << c.value << " " << c.width;
        // Written into a buffer, as the export's rows are, the same characters.
        char buffer[64];
        char* end = PutZeroPadded(buffer, c.value, c.width);
        EXPECT_EQ(std::string(static_cast<char*>(buffer), end), c.text)
            << c.value << " " << c.width;
    }
}

TEST(ErrorReportTextTest, FullStopAfterCharactersSortingAfterIt) {
    const struct {
        const char* message;
        const char* report;
    } cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"I/O error 21", "I/O error 21."},
        {"abc!", "abc!"},
        {"abc.", "abc."},
        {"a-", "a-"},  // '-' sorts just before '.'
        {"a/", "a/."}, // '/' sorts just after it
        {"(a)", "(a)"},
        {"caf\xC3\xA9", "caf\xC3\xA9."}, // bytes from 0x80 sort after all of ASCII
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportText(c.message), c.report) << c.message;
    }
}

TEST(FileErrorTextTest, NamesTheCommonFailures) {
    EXPECT_EQ(FileErrorText(ENOENT), "File not found");
    EXPECT_EQ(FileErrorText(EACCES), "File access denied");
    EXPECT_EQ(FileErrorText(ENOSPC), "Disk full");
    EXPECT_EQ(FileErrorText(EISDIR), "I/O error " + std::to_string(EISDIR));
    EXPECT_EQ(FileErrorText(EIO), "I/O error " + std::to_string(EIO));

    const FileError error(ENOSPC);
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.ErrorNumber(), ENOSPC);
}

TEST(FormatMessageTest, FillsTheOnePlaceholder) {
    EXPECT_EQ(FormatMessage("'%s' is not a valid date", "1/x"), "'1/x' is not a valid date");
    // The text put in is not looked at again.
    EXPECT_EQ(FormatMessage("%s and %s", "%s"), "%s and %s");
    EXPECT_EQ(FormatMessage("no place", "x"), "no place");
}

} // namespace
} // namespace vok
