// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogTally.h"

#include "TallyCases.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogByDay.h"
#include "core/LogEntry.h"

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

// FirstWord gives the text before the first space, so "Voks  Day" stops at the first of its two
// spaces and "25 " gives "25". There is no word when no space follows it ("25"), when the line
// opens with a space, or when a tab is the only gap.
TEST(LogTallyTest, FirstWordEndsAtTheFirstSpace) {
    EXPECT_EQ(FirstWord("25 x y"), "25");
    EXPECT_EQ(FirstWord("Voks  Day"), "Voks");
    EXPECT_EQ(FirstWord("25 "), "25");
    EXPECT_EQ(FirstWord("25"), std::nullopt);
    EXPECT_EQ(FirstWord(" 5 x"), std::nullopt);
    EXPECT_EQ(FirstWord("5\tx"), std::nullopt);
    EXPECT_EQ(FirstWord(""), std::nullopt);
}

// "hush" is found in any letter case and anywhere in the line, even inside "shush!". Letters split
// by a space or out of order do not count.
TEST(LogTallyTest, HushInAnyLetterCase) {
    for (const char* line : {"hush", "HUSH", "Please HuSh now", "5 x hush", "shush!"}) {
        EXPECT_TRUE(AsksForHush(line)) << line;
    }
    for (const char* line : {"", "hus", "hu sh", "hus h", "Thu 10:00", "hsuh"}) {
        EXPECT_FALSE(AsksForHush(line)) << line;
    }
}

// An empty tally leaves the full 600 units. Of the lines fed, only "120 a" counts: the empty line,
// the "Voks Used" summary, "25" with no space after it and " 7 x" with a leading space all add
// nothing.
TEST(LogTallyTest, AddLineKeepsWhatCameBeforeAFailure) {
    LogTally tally;
    EXPECT_EQ(tally.VoksLeft(), 600);
    for (const char* line : {"120 a", "", "Voks Used = 120", "25", " 7 x"}) {
        tally.AddLine(line);
    }
    EXPECT_EQ(tally.Sum(), 120);
    EXPECT_FALSE(tally.HushSeen());
    // A negative first word is a credit: 120 - 20 = 100 used, 600 - 100 = 500 left.
    tally.AddLine("-20 refund");
    EXPECT_EQ(tally.VoksLeft(), 500);
    // The line is checked for "hush" before its first word is converted, so HushSeen turns true
    // even though the line throws. Sum keeps the 100 counted before it.
    EXPECT_THROW(tally.AddLine("hush x"), ConversionError);
    EXPECT_TRUE(tally.HushSeen());
    EXPECT_EQ(tally.Sum(), 100);
    // Only the units left must fit 32 bits; the sum may pass the range on its way.
    tally.AddLine("2147483647 x");
    // 100 + 2 * 2147483647 = 4294967394 used, so 600 - 4294967394 is below the 32-bit range and
    // VoksLeft throws.
    tally.AddLine("2147483647 x");
    EXPECT_EQ(tally.Sum(), 4294967394);
    EXPECT_THROW(tally.VoksLeft(), ArithmeticError);
    // The credit brings the sum to 2147483747, and 600 - 2147483747 = -2147483147 fits again.
    tally.AddLine("-2147483647 credit");
    EXPECT_EQ(tally.VoksLeft(), -2147483147);
}

// A text fed in two chunks counts as its lines do, wherever the first chunk ends: also in a
// line break or in the middle of "hush".
TEST(LogTallyTest, FeedCountsTheLinesWhereverTheChunksEnd) {
    const std::string text = "5 a\r\nVoks hush\r\n7 b";
    // Every split point from 0 to the text's size is tried, including splits inside "\r\n" and
    // inside "hush". Each split must give 5 + 7 = 12 and see the hush.
    for (std::size_t end = 0; end <= text.size(); ++end) {
        LogTally tally;
        EXPECT_TRUE(tally.Feed(std::string_view(text).substr(0, end)));
        EXPECT_TRUE(tally.Feed(std::string_view(text).substr(end)));
        // Finish counts "7 b", the last line, which has no line end.
        tally.Finish();
        EXPECT_EQ(tally.Sum(), 12) << end;
        EXPECT_TRUE(tally.HushSeen()) << end;
    }
    LogTally ended;
    // Byte 26 ends the text: Feed returns false from there on, ignores what it is given later, and
    // only the 5 before it counts.
    EXPECT_FALSE(ended.Feed("5 a\r\n\x1a"));
    EXPECT_FALSE(ended.Feed("7 b\r\n"));
    ended.Finish();
    EXPECT_EQ(ended.Sum(), 5);
}

// Tallies of small logs, each written to a fresh folder.
class TallyLogFileTest : public test::TempFolderTest {
protected:
    // Upper-case file name, the one used by this fixture's tests; CountLogFileTest below uses a
    // lower-case one.
    std::string Log() const { return folder_ / "VOKLOG.TXT"; }

    // Tallies the log with the shared header. Each warning raised while the log is missing adds
    // one to warnings_. hushed_ is only ever set to true, never cleared.
    std::optional<std::int32_t> Tally() {
        return TallyLogFile(
            Log(), Header, [this] { ++warnings_; }, hushed_);
    }

    int warnings_ = 0;
    bool hushed_ = false;
};

TEST_F(TallyLogFileTest, CountsTheFirstWordOfEachLine) {
    for (const auto& c : test::TallyCases()) {
        WriteBytes(Log(), c.log);
        // Reset for each case, since a tally never clears the flag (see HushedIsNeverCleared).
        hushed_ = false;
        EXPECT_EQ(Tally(), c.left) << c.what;
        EXPECT_EQ(hushed_, c.hushed) << c.what;
        // The bytes are compared after the tally to prove the file was only read.
        EXPECT_EQ(ReadBytes(Log()), c.log) << c.what << ": the log is read, not written";
    }
    EXPECT_EQ(warnings_, 0);
}

TEST_F(TallyLogFileTest, FailingLineRaises) {
    const struct {
        const char* log;
        const char* error;
        bool hushed;
    } cases[] = {
        {"Please HUSH now\r\n", "'Please' is not a valid integer value", true},
        {"hush\r\n5 x\r\nnope x\r\n", "'nope' is not a valid integer value", true},
        {"voks x\r\n", "'voks' is not a valid integer value", false},
        {"12a x\r\n", "'12a' is not a valid integer value", false},
        {"1\n2 x\r\n", "'1\n2' is not a valid integer value", false},
        {"5 x\r\n1.5 x\r\nhush\r\n", "'1.5' is not a valid integer value", false},
    };
    for (const auto& c : cases) {
        WriteBytes(Log(), c.log);
        hushed_ = false;
        EXPECT_EQ(ErrorText<ConversionError>([this] { Tally(); }), c.error) << c.log;
        EXPECT_EQ(hushed_, c.hushed) << c.log;
    }
}

// The error of a reader, with the place of its line when it has one.
template <class F> std::string PlacedErrorText(F&& read) {
    try {
        read();
    } catch (const VokError& error) {
        return MessageWithPlace(error);
    }
    ADD_FAILURE() << "no error was raised";
    return {};
}

// A line that stops the count is named by its number, as the export numbers lines: empty lines
// and a CR alone count, a lone LF does not, wherever the chunks end. Every reader of the file
// names it too; the error's own text stays as it was.
TEST_F(TallyLogFileTest, AFailingLineIsNamedByItsFileAndNumber) {
    std::string longLog = HeaderLine;
    for (int i = 0; i < 3000; ++i) { // past the first chunk
        longLog += TimedEntry("2", "Mon", "14/12/26", "10:00:00", "00:00:30") + "\r\n";
    }
    const struct {
        const char* what;
        std::string log;
        std::int64_t line;
    } cases[] = {
        {"third line", "hush\r\n5 x\r\nnope x\r\n", 3},
        {"after empty lines", "5 x\r\n\r\n\r\nnope x\r\n", 4},
        {"CR alone ends a line", "5 a\r6 b\rnope x\r", 3},
        {"a lone LF does not", "5 a\n6 b\r\nnope x\r\n", 2},
        {"last line without a break", "5 a\r\nnope x", 2},
        {"after the first chunk", longLog + "nope x\r\n5 a\r\n", 3002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Log(), c.log);
        // Expected form: path, colon, line number, colon, then the error's own text.
        const std::string placed =
            Log() + ":" + std::to_string(c.line) + ": 'nope' is not a valid integer value";
        EXPECT_EQ(PlacedErrorText([this] { Tally(); }), placed);
        // The error text itself carries no place; only MessageWithPlace adds it.
        EXPECT_EQ(ErrorText<ConversionError>([this] { Tally(); }),
                  "'nope' is not a valid integer value");
        EXPECT_EQ(PlacedErrorText([this] {
                      LogTally tally;
                      // Tallying the file lines directly, with no line reader, names the line the
                      // same way TallyLogFile does.
                      TallyFileLines(Log(), tally, LogTally::NoReader{});
                  }),
                  placed);
        // Reading the log by day raises the same placed error.
        EXPECT_EQ(PlacedErrorText([this] { ReadLogByDay(Log(), {2026, 12, 16}); }), placed);
        // A text read from memory has no file to name: the number alone.
        LogTally fed;
        try {
            fed.Feed(c.log);
            fed.Finish();
            ADD_FAILURE() << "no error was raised";
        } catch (const ConversionError& error) {
            // The error from Feed is also a LogLinePlace carrying the line number. With no file
            // behind it, MessageWithPlace returns just the text.
            const auto* place = dynamic_cast<const LogLinePlace*>(&error);
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->Line(), c.line);
            EXPECT_EQ(MessageWithPlace(error), "'nope' is not a valid integer value");
        }
    }
    // Line by line, likewise.
    LogTally added;
    added.AddLine("5 a");
    added.AddLine("");
    try {
        added.AddLine("nope x");
        ADD_FAILURE() << "no error was raised";
    } catch (const LogLinePlace& place) {
        EXPECT_EQ(place.Line(), 3);
    }
}

TEST_F(TallyLogFileTest, UnitsLeftOutsideTheRangeOverflow) {
    for (const char* log :
         {"-2147483648 a\r\n", "2147483647 a\r\n2147483647 b\r\n", "$7FFFFFFF a\r\n$7FFFFFFF b"}) {
        WriteBytes(Log(), log);
        EXPECT_THROW(Tally(), ArithmeticError) << log;
    }
}

TEST_F(TallyLogFileTest, ASumPastTheRangeStillCountsWhenTheUnitsLeftFit) {
    // 2147483647 + 1 = 2147483648 used, which is past the 32-bit range, yet 600 - 2147483648 =
    // -2147483048 still fits.
    for (const char* log : {"2147483647 a\r\n1 b\r\n", "$7FFFFFFF a\r\n$1 b"}) {
        WriteBytes(Log(), log);
        EXPECT_EQ(Tally(), -2147483048) << log;
    }
    // 4294967294 - 2147483648 - 2147483000 = 646 used, so 600 - 646 = -46.
    WriteBytes(Log(), "2147483647 a\r\n2147483647 b\r\n-2147483648 c\r\n-2147483000 d\r\n");
    EXPECT_EQ(Tally(), -46);
}

// Logs read in several chunks: "hush" is found wherever it falls, also in a line that runs
// from one 64 KiB chunk into the next, and a line break still keeps "hu" and "sh" apart.
TEST_F(TallyLogFileTest, HushAnywhereInALargeLog) {
    const std::size_t chunk = 64 * 1024;
    for (const std::size_t at : {std::size_t{5}, std::size_t{509}, std::size_t{511},
                                 std::size_t{1024}, chunk - 515, chunk - 514, chunk - 7, chunk - 4,
                                 chunk - 3, chunk - 1, chunk, chunk + 510, 2 * chunk + 1}) {
        // A first line long enough to put the "h" of "hush" at offset at.
        const std::string first = at == 5 ? "" : "1 " + std::string(at - 9, 'x') + "\r\n";
        // The long run of spaces makes the file span more than two chunks. That line starts with a
        // space, so it counts nothing.
        const std::string log = first + "Voks hush\r\n" + std::string(2 * chunk, ' ') + "\r\n";
        ASSERT_EQ(log.find("hush"), at);
        WriteBytes(Log(), log);
        hushed_ = false;
        EXPECT_EQ(Tally(), at == 5 ? 600 : 599) << at;
        EXPECT_TRUE(hushed_) << at;
    }
    for (const char* apart : {"Voks hu\r\nsh\r\n", "Voks hus h sh\r\n"}) {
        // The run of CRs is a run of empty lines that places "Voks " just before the first chunk
        // ends. No line of the file counts units, so 600 are left.
        WriteBytes(Log(), std::string(chunk - 3, '\r') + apart + std::string(chunk, '\r'));
        hushed_ = false;
        EXPECT_EQ(Tally(), 600);
        EXPECT_FALSE(hushed_) << apart;
    }
}

TEST_F(TallyLogFileTest, HushedIsNeverCleared) {
    WriteBytes(Log(), "5 x\r\n");
    // Set beforehand and left set, though this log has no "hush"; 600 - 5 = 595.
    hushed_ = true;
    EXPECT_EQ(Tally(), 595);
    EXPECT_TRUE(hushed_);
}

TEST_F(TallyLogFileTest, MissingLogIsCreatedAfterAWarning) {
    // A missing log raises one warning, is created holding only the header line, and leaves the
    // full 600.
    EXPECT_EQ(Tally(), 600);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
    EXPECT_FALSE(hushed_);
    // Now it exists: no second warning.
    EXPECT_EQ(Tally(), 600);
    EXPECT_EQ(warnings_, 1);
}

// While the warning is up the user may put the log back; it is tallied, never emptied. A
// folder put there instead is reported as a folder found at the first look would be.
TEST_F(TallyLogFileTest, LogPutBackDuringTheWarningIsTalliedAsFound) {
    const std::string log = HeaderLine + "30 x\r\n";
    // The warning callback writes the log back. It is then tallied as it stands (600 - 30 = 570)
    // rather than overwritten with a bare header.
    const auto putBack = [this, &log] {
        ++warnings_;
        WriteBytes(Log(), log);
    };
    EXPECT_EQ(TallyLogFile(Log(), Header, putBack, hushed_), 570);
    EXPECT_EQ(ReadBytes(Log()), log);

    fs::remove(Log());
    // A folder made during the warning fails with the same text as a folder found in the log's
    // place, and it is left standing.
    const auto folderPut = [this] {
        ++warnings_;
        fs::create_directory(Log());
    };
    EXPECT_EQ(ErrorText<FileError>([&] { TallyLogFile(Log(), Header, folderPut, hushed_); }),
              "I/O error 21");
    EXPECT_TRUE(fs::is_directory(Log()));
    EXPECT_EQ(warnings_, 2);
}

TEST_F(TallyLogFileTest, LogThatCannotBeCreatedGivesNothing) {
    // The parent folder does not exist, so the log cannot be created. After its one warning the
    // tally returns nullopt and creates nothing in the temporary folder.
    const std::string log = folder_ / "no such folder/VOKLOG.TXT";
    EXPECT_EQ(TallyLogFile(
                  log, Header, [this] { ++warnings_; }, hushed_),
              std::nullopt);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{});
}

TEST_F(TallyLogFileTest, FolderInPlaceOfTheLogIsLeftAlone) {
    // A folder where the log should be raises FileError without a warning, and the folder and its
    // contents are kept.
    fs::create_directory(Log());
    WriteBytes(folder_ / "VOKLOG.TXT/inside", "kept");
    EXPECT_THROW(Tally(), FileError);
    EXPECT_EQ(warnings_, 0);
    EXPECT_TRUE(fs::is_directory(Log()));
    EXPECT_EQ(ReadBytes(folder_ / "VOKLOG.TXT/inside"), "kept");
}

TEST_F(TallyLogFileTest, DanglingLinkIsNotFollowed) {
    const std::string target = folder_ / "target.txt";
    // A link to a missing target is reported as not found, with no warning, and the target is not
    // created through the link.
    fs::create_symlink(target, Log());
    EXPECT_EQ(ErrorText<FileError>([this] { Tally(); }), "File not found");
    EXPECT_EQ(warnings_, 0);
    EXPECT_TRUE(fs::is_symlink(Log()));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(TallyLogFileTest, UnreadableLogRaisesAndIsNeverRecreated) {
    // Skipped as root, whose access is not limited by file permissions.
    VOK_SKIP_AS_ROOT();
    WriteBytes(Log(), HeaderLine + "30 a\r\n");
    // Write-only: the log exists but cannot be read. This raises "File access denied" with no
    // warning and leaves the content as it was.
    fs::permissions(Log(), fs::perms::owner_write);
    EXPECT_EQ(ErrorText<FileError>([this] { Tally(); }), "File access denied");
    EXPECT_EQ(warnings_, 0);
    fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(Log()), HeaderLine + "30 a\r\n");
}

} // namespace
} // namespace vok

namespace vok {
namespace {

using test::ErrorText;
using test::HeaderLine;
using test::WriteBytes;

class CountLogFileTest : public test::TempFolderTest {
protected:
    std::string Log() const { return folder_ / "voklog.txt"; }
    std::string PlanFile() const { return folder_ / "vokplan.toml"; }

    // Like Tally, but the result also carries the plan that was in effect next to the units left.
    std::optional<TalliedLog> Count() {
        return CountLogFile(
            Log(), test::Header, [this] { ++warnings_; }, hushed_);
    }

    int warnings_ = 0;
    bool hushed_ = false;
};

TEST_F(CountLogFileTest, TheAllowanceIsThePlans) {
    WriteBytes(Log(), HeaderLine + "30 a\r\n");
    // With no plan file the allowance is the built-in 600, so 600 - 30 = 570, and the plan in
    // effect is a default Plan.
    ASSERT_EQ(Count()->VoksLeft, 570) << "no plan: the built-in allowance";
    EXPECT_EQ(Count()->InEffect, Plan{});
    WriteBytes(PlanFile(), "allowance = 1000\nwarn_below = 50\n");
    const auto count = Count();
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->VoksLeft, 970);
    EXPECT_EQ(count->InEffect.WarnBelow, 50);
    // TallyLogFile also reads the plan beside the log: 1000 - 30 = 970.
    EXPECT_EQ(TallyLogFile(
                  Log(), test::Header, [] {}, hushed_),
              970);
    // Read again at every count: a changed plan counts at once.
    WriteBytes(PlanFile(), "allowance = 100\n");
    // 100 - 30 = 70.
    EXPECT_EQ(Count()->VoksLeft, 70);
}

TEST_F(CountLogFileTest, APlanInAnotherFolderIsNotThisLogsPlan) {
    const test::TempFolder elsewhere;
    // Only the plan file in the log's own folder counts; one elsewhere leaves the built-in
    // allowance.
    WriteBytes(elsewhere / "vokplan.toml", "allowance = 1000\n");
    WriteBytes(Log(), HeaderLine + "30 a\r\n");
    EXPECT_EQ(Count()->VoksLeft, 570);
}

TEST_F(CountLogFileTest, ABadPlanCountsNothing) {
    WriteBytes(Log(), HeaderLine + "hush\r\n30 a\r\n");
    WriteBytes(PlanFile(), "allowance = 1000\n[peak]\nfrom = \"19:00\"\nto = \"09:00\"\n");
    // The plan error names the plan file with a line and column. The plan is read before the log,
    // so the log's "hush" is never seen.
    EXPECT_EQ(ErrorText<PlanError>([this] { Count(); }),
              "vokplan.toml:4:6: peak.from must be earlier than peak.to (a band over midnight "
              "cannot be counted), not \"19:00\" to \"09:00\"");
    EXPECT_FALSE(hushed_) << "the log was not read";
    std::filesystem::remove(PlanFile());
    // A plan link to a missing file is a FileError, not a plan error.
    std::filesystem::create_symlink(folder_ / "gone.toml", PlanFile());
    EXPECT_EQ(ErrorText<FileError>([this] { Count(); }), "File not found");
}

TEST_F(CountLogFileTest, AMissingLogIsMadeBeforeThePlanIsRead) {
    // The log is missing, so it is created with a warning before the plan is read. The new, empty
    // log leaves the plan's whole allowance of 5.
    WriteBytes(PlanFile(), "allowance = 5\n");
    const auto count = Count();
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->VoksLeft, 5);
    EXPECT_EQ(warnings_, 1);
}

} // namespace
} // namespace vok
