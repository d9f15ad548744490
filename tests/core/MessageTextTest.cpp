// SPDX-License-Identifier: GPL-3.0-or-later
// The short texts the windows show: hours and minutes of units, and error reports.
#include "core/Errors.h"
#include "core/HoursMinutes.h"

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

TEST(HoursMinutesTextTest, TwoDigitPadOnlyPadsOneCharacter) {
    EXPECT_EQ(TwoDigitPad("5"), "05");
    EXPECT_EQ(TwoDigitPad("12"), "12");
    EXPECT_EQ(TwoDigitPad("-5"), "-5");
    EXPECT_EQ(TwoDigitPad("123"), "123");
    EXPECT_EQ(TwoDigitPad(""), "");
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
