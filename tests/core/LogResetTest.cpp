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
#include <sys/wait.h>
#include <unistd.h>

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
              "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not -1");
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
    EXPECT_EQ(ReadBytes(Log()), UsedLog) << "the log is left as it was";
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"OLDLOG.TXT", "VOKLOG.TXT"}));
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
    EXPECT_EQ(ReadBytes(Log()), UsedLog) << "the log is left as it was";
}

// In a shared sticky folder, a log another user owns may be written but not renamed over:
// the reset stops before the old log is replaced, leaving both as they were.
TEST_F(LogResetTest, ALogItsStickyFolderKeepsStopsTheResetBeforeTheOldLog) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to own the log, and nobody, to reset it";
    }
    const fs::path shared = fs::path("/tmp") / ("vok_sticky." + std::to_string(::getpid()));
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const std::string log = shared / "voklog.txt";
    const std::string oldLog = shared / "voklog.old";
    WriteBytes(log, UsedLog);
    fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read |
                             fs::perms::others_write);
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 1;
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            WriteBytes(oldLog, "older period\r\n");
            try {
                ResetLogFiles(log, oldLog, Header, [] {});
                status = 2;
            } catch (const FileError& error) {
                status = error.Message() == "File access denied" ? 0 : 3;
            }
        }
        std::_Exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string oldBytes = ReadBytes(oldLog);
    const std::string logBytes = ReadBytes(log);
    fs::remove_all(shared);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no nobody, 2: the reset went ahead, 3: another error";
    EXPECT_EQ(oldBytes, "older period\r\n") << "the previous period's old log is kept";
    EXPECT_EQ(logBytes, UsedLog) << "the log is left as it was";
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

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::HeaderLine;
using test::ReadBytes;
using test::WriteBytes;

const CivilDate ResetDay{2026, 12, 16};

// Every reset with a history keeps the closing log there too, as the old log keeps it.
class HistoryResetTest : public test::TempFolderTest {
protected:
    std::string Log() const { return folder_ / "voklog.txt"; }
    std::string OldLog() const { return folder_ / "voklog.old"; }
    std::string History() const { return folder_ / "history"; }
    std::string Kept(const std::string& name) const { return History() + "/" + name; }

    std::optional<std::string> Reset() {
        return ResetLogFiles(
            Log(), OldLog(), test::Header, [] {}, PeriodHistory{History(), ResetDay});
    }
};

TEST_F(HistoryResetTest, EachResetKeepsTheClosingLogUnderANewName) {
    const std::string first = HeaderLine + "100 a\r\n30 b\r\n";
    WriteBytes(Log(), first);
    EXPECT_EQ(Reset(), Kept("voklog-2026-12-16.txt"));
    const std::string closed = first + "\r\nVoks Used = 130\r\n";
    EXPECT_EQ(ReadBytes(OldLog()), closed);
    EXPECT_EQ(ReadBytes(Kept("voklog-2026-12-16.txt")), closed);
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);

    // The same day again, and a file of the user's that has the third name: nothing is
    // written over.
    WriteBytes(Kept("voklog-2026-12-16-3.txt"), "mine");
    for (const char* name : {"voklog-2026-12-16-2.txt", "voklog-2026-12-16-4.txt"}) {
        AppendLogLine(Log(), "7 c");
        EXPECT_EQ(Reset(), Kept(name));
        EXPECT_EQ(ReadBytes(Kept(name)), HeaderLine + "7 c\r\n\r\nVoks Used = 7\r\n");
        EXPECT_EQ(ReadBytes(OldLog()), ReadBytes(Kept(name)));
    }
    EXPECT_EQ(ReadBytes(Kept("voklog-2026-12-16.txt")), closed);
    EXPECT_EQ(ReadBytes(Kept("voklog-2026-12-16-3.txt")), "mine");
    EXPECT_EQ(test::NamesIn(History()),
              (std::vector<std::string>{"voklog-2026-12-16-2.txt", "voklog-2026-12-16-3.txt",
                                        "voklog-2026-12-16-4.txt", "voklog-2026-12-16.txt"}));
}

// The copy holds every byte of the log, also those after byte 26, and the log's mode.
TEST_F(HistoryResetTest, TheCopyIsTheLogByteForByte) {
    const std::string log = HeaderLine + "5 a\r\n\x1a"
                                         "junk\n\r";
    WriteBytes(Log(), log);
    fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write);
    const auto kept = Reset();
    ASSERT_TRUE(kept);
    EXPECT_EQ(ReadBytes(*kept), log + "\r\nVoks Used = 5\r\n");
    EXPECT_EQ(fs::status(*kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A copy that cannot be made stops the reset before the log or the old log is touched, and
// leaves nothing behind in the history folder.
TEST_F(HistoryResetTest, ACopyThatCannotBeMadeStopsTheReset) {
    const std::string log = HeaderLine + "100 a\r\n30 b\r\n";
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::string error;
    } cases[] = {
        {"a file in the folder's place", [this] { WriteBytes(History(), "a file"); },
         "I/O error " + std::to_string(ENOTDIR)},
        {"a dangling link in the folder's place",
         [this] { fs::create_symlink(folder_ / "gone", History()); }, "File not found"},
    };
    for (const auto& c : cases) {
        WriteBytes(Log(), log);
        WriteBytes(OldLog(), "older period\r\n");
        c.breakIt();
        EXPECT_EQ(ErrorText<FileError>([this] { Reset(); }), c.error) << c.what;
        EXPECT_EQ(ReadBytes(Log()), log) << c.what;
        EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n") << c.what;
        fs::remove(History());
        EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"voklog.old", "voklog.txt"}))
            << c.what;
    }
}

TEST_F(HistoryResetTest, AFullDiskStopsTheResetBeforeTheLogIsTouched) {
    const std::string log = HeaderLine + "100 a\r\n30 b\r\n";
    WriteBytes(Log(), log);
    WriteBytes(OldLog(), "older period\r\n");
    std::string error;
    {
        const test::FileSizeLimit limit(log.size() + 4);
        error = ErrorText<FileError>([this] { Reset(); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(Log()), log);
    EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"voklog.old", "voklog.txt"}))
        << "the folder made for the copy is gone with it";
}

TEST_F(HistoryResetTest, AFolderThatTakesNoFileStopsTheReset) {
    VOK_SKIP_AS_ROOT();
    fs::create_directory(History());
    fs::permissions(History(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string log = HeaderLine + "100 a\r\n";
    WriteBytes(Log(), log);
    const std::string error = ErrorText<FileError>([this] { Reset(); });
    fs::permissions(History(), fs::perms::owner_all);
    EXPECT_EQ(error, "File access denied");
    EXPECT_EQ(ReadBytes(Log()), log);
    EXPECT_FALSE(NameExists(OldLog()));
    EXPECT_TRUE(fs::is_empty(History()));
}

// A reset that fails once the copy is made takes the copy back: the period is still open,
// and the next reset keeps it under the first name.
TEST_F(HistoryResetTest, AResetThatFailsLaterTakesTheCopyBack) {
    fs::create_directory(OldLog());
    WriteBytes(folder_ / "voklog.old/inside", "kept");
    const std::string log = HeaderLine + "100 a\r\n";
    WriteBytes(Log(), log);
    EXPECT_THROW(Reset(), FileError);
    EXPECT_EQ(ReadBytes(Log()), log) << "the log is left as it was";
    EXPECT_FALSE(NameExists(History()));

    fs::create_directory(History());
    EXPECT_THROW(Reset(), FileError);
    EXPECT_TRUE(fs::is_empty(History())) << "a folder that was there stays";
}

// A log that does not tally makes no copy, and no history folder.
TEST_F(HistoryResetTest, ALogThatDoesNotTallyKeepsNothing) {
    WriteBytes(Log(), HeaderLine + "ten units\r\n");
    EXPECT_THROW(Reset(), ConversionError);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"voklog.txt"});
}

} // namespace
} // namespace vok
