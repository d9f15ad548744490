#include "core/LogReset.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/LogTally.h"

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

    void Reset(std::int32_t voksLeft) {
        ResetLogFiles(Log(), OldLog(), Header, voksLeft, [this] { ++warnings_; });
    }

    int warnings_ = 0;
};

TEST(PeriodSummaryTest, EmptyLineThenUnitsUsed) {
    EXPECT_EQ(PeriodSummary(130), "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(PeriodSummary(-30), "\r\nVoks Used = -30\r\n");
}

TEST_F(LogResetTest, FirstResetWarnsThatThereIsNoOldLog) {
    WriteBytes(Log(), UsedLog);
    Reset(470);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
}

TEST_F(LogResetTest, OldLogIsReplacedWithoutWarning) {
    WriteBytes(OldLog(), "older period\r\n");
    WriteBytes(Log(), UsedLog);
    Reset(470);
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"OLDLOG.TXT", "VOKLOG.TXT"}));
}

TEST_F(LogResetTest, SecondResetReplacesTheFirstOldLog) {
    WriteBytes(Log(), UsedLog);
    Reset(470);
    AppendLogLine(Log(), "7 c");
    Reset(593);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + "7 c\r\n\r\nVoks Used = 7\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
}

// A log can leave any 32-bit figure, and the units used are written in full.
TEST_F(LogResetTest, UnitsUsedBeyondTheRangeOfTheFigureLeft) {
    for (const std::int32_t left : {INT32_MIN, INT32_MAX}) {
        WriteBytes(Log(), HeaderLine);
        Reset(left);
        const std::string used = left == INT32_MIN ? "2147484248" : "-2147483047";
        EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + "\r\nVoks Used = " + used + "\r\n");
    }
}

// The summary lines count nothing, so the closed period tallies as it did before.
TEST_F(LogResetTest, OldLogTalliesAsBefore) {
    WriteBytes(Log(), UsedLog);
    Reset(470);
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
    EXPECT_THROW(Reset(470), FileError);
    EXPECT_EQ(warnings_, 1);
    EXPECT_TRUE(fs::is_directory(OldLog()));
    EXPECT_TRUE(fs::is_empty(OldLog()));
    EXPECT_EQ(ReadBytes(Log()), UsedLog + "\r\nVoks Used = 130\r\n");
}

// No log is made up to take the old log's place, and the old log is kept.
TEST_F(LogResetTest, MissingLogRaisesAndNothingIsCreated) {
    WriteBytes(OldLog(), "older period\r\n");
    EXPECT_EQ(ErrorText<FileError>([this] { Reset(470); }), "File not found");
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"OLDLOG.TXT"});
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
}

// A log that cannot take the summary stays as it was, and so does the old log.
TEST_F(LogResetTest, LogOnAFullDiskLeavesTheOldLogWhole) {
    WriteBytes(OldLog(), "older period\r\n");
    fs::create_symlink("/dev/full", Log());
    EXPECT_EQ(ErrorText<FileError>([this] { Reset(470); }), "Disk full");
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
    EXPECT_EQ(fs::read_symlink(Log()), "/dev/full");
}

// A link in the old log's place is replaced itself; what it points at is not touched.
TEST_F(LogResetTest, LinkInPlaceOfTheOldLogIsReplaced) {
    WriteBytes(folder_ / "kept.txt", "kept");
    fs::create_symlink(folder_ / "kept.txt", OldLog());
    WriteBytes(Log(), UsedLog);
    Reset(470);
    EXPECT_EQ(warnings_, 0);
    EXPECT_FALSE(fs::is_symlink(OldLog()));
    EXPECT_EQ(ReadBytes(OldLog()), UsedLog + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes(folder_ / "kept.txt"), "kept");
}

} // namespace
} // namespace vok
