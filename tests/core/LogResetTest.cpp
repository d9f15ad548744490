// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogReset.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/LogTally.h"
#include "core/Plan.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;

using test::Header;
using test::HeaderLine;
const std::string UsedLog = HeaderLine + "100 a\r\n30 b\r\n"; // 130 used, 470 left

class LogResetTest : public test::TempFolderTest {
protected:
    std::string Log() const { return folder_ / "VOKLOG.TXT"; }
    std::string OldLog() const { return folder_ / "OLDLOG.TXT"; }

    void Reset() {
        ResetLogFiles(Log(), OldLog(), Header, [this] { ++warnings_; });
    }

    int warnings_ = 0;
};

TEST(PeriodSummaryTest, EmptyLineThenUnitsUsed) {
    EXPECT_EQ(PeriodSummary(130), "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(PeriodSummary(-30), "\r\nVoks Used = -30\r\n");
}

TEST_F(LogResetTest, FirstResetWarnsThatThereIsNoOldLog) {
    WriteBytes(Log(), UsedLog);
    Reset();
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
}

TEST_F(LogResetTest, OldLogIsReplacedWithoutWarning) {
    WriteBytes(OldLog(), "older period\r\n");
    WriteBytes(Log(), UsedLog);
    Reset();
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"OLDLOG.TXT", "VOKLOG.TXT"}));
}

TEST_F(LogResetTest, SecondResetReplacesTheFirstOldLog) {
    WriteBytes(Log(), UsedLog);
    Reset();
    AppendLogLine(Log(), "7 c");
    Reset();
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + "7 c\r\n\r\nVoks Used = 7\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
}

// A log can leave any 32-bit figure, and the units used are written in full.
TEST_F(LogResetTest, UnitsUsedBeyondTheRangeOfTheFigureLeft) {
    const std::pair<const char*, const char*> cases[] = {
        {"2147483647 a\r\n601 b\r\n", "2147484248"}, // INT32_MIN left
        {"-2147483047 credit\r\n", "-2147483047"},   // INT32_MAX left
    };
    for (const auto& [lines, used] : cases) {
        WriteBytes(Log(), HeaderLine + lines);
        Reset();
        EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + lines + "\r\nVoks Used = " + used + "\r\n");
    }
}

// The summary counts the log as it is at the reset, never a figure from before.
TEST_F(LogResetTest, TheSummaryCountsTheLogAsItIsNow) {
    WriteBytes(Log(), HeaderLine + "100 a\r\n");
    bool hushed = false;
    ASSERT_EQ(TallyLogFile(
                  Log(), Header, [] {}, hushed),
              500);
    AppendLogLine(Log(), "30 b");
    Reset();
    EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + "100 a\r\n30 b\r\n\r\nVoks Used = 130\r\n");
}

// A log that does not tally stops the reset before any file is touched.
TEST_F(LogResetTest, ALogThatDoesNotTallyStopsTheReset) {
    WriteBytes(OldLog(), "older period\r\n");
    const std::string bad = HeaderLine + "20 ok\r\nten units\r\n";
    WriteBytes(Log(), bad);
    EXPECT_EQ(ErrorText<ConversionError>([this] { Reset(); }),
              "'ten' is not a valid integer value");
    EXPECT_EQ(ReadBytes(Log()), bad);
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"OLDLOG.TXT", "VOKLOG.TXT"}));
}

// The units used are the plan's allowance less the units left.
TEST_F(LogResetTest, TheSummaryCountsByThePlanBesideTheLog) {
    WriteBytes(folder_ / "vokplan.toml", "allowance = 1000\n");
    WriteBytes(Log(), UsedLog);
    Reset();
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(folder_ / "vokplan.toml"), "allowance = 1000\n") << "kept as it was";
}

TEST_F(LogResetTest, ABadPlanStopsTheReset) {
    WriteBytes(folder_ / "vokplan.toml", "allowance = -1\n");
    WriteBytes(Log(), UsedLog);
    EXPECT_EQ(ErrorText<PlanError>([this] { Reset(); }),
              "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000");
    EXPECT_EQ(ReadBytes(Log()), UsedLog);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"VOKLOG.TXT", "vokplan.toml"}));
}

// The summary lines count nothing, so the closed period tallies as it did before.
TEST_F(LogResetTest, OldLogTalliesAsBefore) {
    WriteBytes(Log(), UsedLog);
    Reset();
    bool hushed = false;
    EXPECT_EQ(TallyLogFile(
                  OldLog(), Header, [] {}, hushed),
              470);
    EXPECT_EQ(TallyLogFile(
                  Log(), Header, [] {}, hushed),
              600);
}

TEST_F(LogResetTest, OldLogThatCannotBeDeletedStopsTheRename) {
    fs::create_directory(OldLog());
    WriteBytes(Log(), UsedLog);
    EXPECT_THROW(Reset(), FileError);
    EXPECT_EQ(warnings_, 1);
    EXPECT_TRUE(fs::is_directory(OldLog()));
    EXPECT_TRUE(fs::is_empty(OldLog()));
    EXPECT_EQ(ReadBytes(Log()), UsedLog + "\r\nVoks Used = 130\r\n");
}

// An old log its folder will not let go of cannot be removed: the warning says so, and the
// rename fails as the deletion would have.
TEST_F(LogResetTest, OldLogInAFolderThatKeepsItWarnsAndStays) {
    VOK_SKIP_AS_ROOT();
    const fs::path kept = folder_.Path() / "kept";
    fs::create_directory(kept);
    const std::string oldLog = (kept / "OLDLOG.TXT").string();
    WriteBytes(oldLog, "older period\r\n");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_exec);
    WriteBytes(Log(), UsedLog);
    EXPECT_EQ(ErrorText<FileError>(
                  [&] { ResetLogFiles(Log(), oldLog, Header, [this] { ++warnings_; }); }),
              "File access denied");
    fs::permissions(kept, fs::perms::owner_all);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(oldLog), "older period\r\n");
    EXPECT_EQ(ReadBytes(Log()), UsedLog + "\r\nVoks Used = 130\r\n");
}

// No log is made up to take the old log's place, and the old log is kept.
TEST_F(LogResetTest, MissingLogRaisesAndNothingIsCreated) {
    WriteBytes(OldLog(), "older period\r\n");
    EXPECT_EQ(ErrorText<FileError>([this] { Reset(); }), "File not found");
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"OLDLOG.TXT"});
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
}

// A log that cannot take the summary stays as it was, and so does the old log.
TEST_F(LogResetTest, LogOnAFullDiskLeavesTheOldLogWhole) {
    WriteBytes(OldLog(), "older period\r\n");
    WriteBytes(Log(), UsedLog);
    std::string error;
    {
        const test::FileSizeLimit limit(UsedLog.size() + 4);
        error = ErrorText<FileError>([this] { Reset(); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
    EXPECT_EQ(ReadBytes(Log()), UsedLog);
}

// A link in the old log's place is replaced itself; what it points at is not touched.
TEST_F(LogResetTest, LinkInPlaceOfTheOldLogIsReplaced) {
    WriteBytes(folder_ / "kept.txt", "kept");
    fs::create_symlink(folder_ / "kept.txt", OldLog());
    WriteBytes(Log(), UsedLog);
    Reset();
    EXPECT_EQ(warnings_, 0);
    EXPECT_FALSE(fs::is_symlink(OldLog()));
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(folder_ / "kept.txt"), "kept");
}

} // namespace
} // namespace vok
