// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PastPeriods.h"

#include "TestSupport.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::HeaderLine;
using test::WriteBytes;

const CivilDate Today{2026, 12, 16};

class PastPeriodsTest : public test::TempFolderTest {
protected:
    // Each test starts with an empty history folder.
    PastPeriodsTest() { fs::create_directory(History()); }
    std::string History() const { return folder_ / "history"; }
    std::string OldLog() const { return folder_ / "voklog.old"; }
    std::string Kept(const std::string& name) const { return History() + "/" + name; }
    std::vector<PastPeriod> Read() const { return ReadPastPeriods(History(), OldLog(), Today); }
};

// 20 + 6 - 10 = 16 units and two calls. The refund is not a call, and the calls last 10 + 6
// minutes.
const std::string November = HeaderLine +
                             TimedEntry("20", "Mon", "02/11/26", "10:00:00", "00:10:00") + "\r\n" +
                             ManualEntry("6", "", "30/11/26", "20:00", "6") + "\r\n" +
                             "-10 refund\r\n" + "\r\nVoks Used = 16\r\n";
// 400 + 250 = 650 units. The calls last 3:20 (200 minutes) and 2:05.
const std::string October =
    HeaderLine + TimedEntry("400", "Thu", "01/10/26", "09:00:00", "03:20:00") + "\r\n" +
    TimedEntry("250", "Fri", "30/10/26", "09:00:00", "02:05:00") + "\r\n\r\nVoks Used = 650\r\n";

TEST_F(PastPeriodsTest, EveryKeptPeriodNewestFirst) {
    WriteBytes(Kept("voklog-2026-10-31.txt"), October);
    WriteBytes(Kept("voklog-2026-11-30.txt"), November);
    WriteBytes(Kept("voklog-2026-11-30-2.txt"), HeaderLine + "\r\nVoks Used = 0\r\n");
    WriteBytes(Kept("voklog-2026-11-30-10.txt"), HeaderLine + "\r\nVoks Used = 0\r\n");
    WriteBytes(Kept("notes.txt"), "not a period");
    WriteBytes(Kept("voklog-2026-11-30-x.txt"), "not a period");
    // The old log matches a kept file, so it adds no row of its own.
    WriteBytes(OldLog(), November); // the last reset's, kept in both places

    const std::vector<PastPeriod> periods = Read();
    std::vector<std::string> paths;
    for (const PastPeriod& period : periods) {
        paths.push_back(fs::path(period.Path).filename().string());
        EXPECT_EQ(period.Error, "") << period.Path;
        EXPECT_TRUE(period.Archived);
    }
    // Only "voklog-" names with a date, or a date and a number, are listed: "notes.txt" and the
    // "-x" name are left out. Numbered names sort by their number, so "-10" comes before "-2", and
    // all come newest first.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"voklog-2026-11-30-10.txt", "voklog-2026-11-30-2.txt",
                                        "voklog-2026-11-30.txt", "voklog-2026-10-31.txt"}));

    const PastPeriod& november = periods[2];
    EXPECT_EQ(november.First, (CivilDate{2026, 11, 2}));
    EXPECT_EQ(november.Last, (CivilDate{2026, 11, 30}));
    EXPECT_EQ(november.Summary, 16);
    EXPECT_EQ(november.CountedUnits, 16);
    EXPECT_EQ(november.Calls, 2);
    EXPECT_EQ(november.TotalCallMs, 16 * MsPerMinute);
    EXPECT_EQ(november.LongestCallMs, 10 * MsPerMinute);
    // Over the allowance only when above it: 650 is over 600 but not over 650.
    EXPECT_FALSE(november.OverAllowance(600));

    const PastPeriod& october = periods[3];
    EXPECT_EQ(october.VoksUsed(), 650);
    EXPECT_TRUE(october.OverAllowance(600));
    EXPECT_FALSE(october.OverAllowance(650));
    EXPECT_EQ(october.LongestCallMs, 200 * MsPerMinute);

    // A log with a summary of 0 and no entries has no first day, no calls and 0 used.
    const PastPeriod& empty = periods[0];
    EXPECT_EQ(empty.First, std::nullopt);
    EXPECT_EQ(empty.Calls, 0);
    EXPECT_EQ(empty.VoksUsed(), 0);
}

// An old log from before history was kept is listed too, last: it is the oldest.
TEST_F(PastPeriodsTest, AnOldLogThatIsNotKeptIsListedLast) {
    WriteBytes(Kept("voklog-2026-11-30.txt"), November);
    WriteBytes(OldLog(), October);
    const std::vector<PastPeriod> periods = Read();
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_TRUE(periods[0].Archived);
    EXPECT_EQ(periods[1].Path, OldLog());
    // An old log that matches no kept file is listed after all of them and is not marked Archived.
    EXPECT_FALSE(periods[1].Archived);
    EXPECT_EQ(periods[1].VoksUsed(), 650);

    fs::remove_all(History());
    const std::vector<PastPeriod> alone = Read();
    // Without the history folder the old log is still listed, on its own.
    ASSERT_EQ(alone.size(), 1u) << "no history folder yet";
    EXPECT_FALSE(alone[0].Archived);
}

// Without a summary the lines give the units used; a log not reset for two periods counts all.
TEST_F(PastPeriodsTest, APeriodWithoutASummaryCountsItsLines) {
    WriteBytes(Kept("voklog-2026-12-01.txt"),
               HeaderLine + TimedEntry("20", "Mon", "26/10/26", "10:00:00", "00:10:00") + "\r\n" +
                   TimedEntry("30", "Mon", "16/11/26", "10:00:00", "00:15:00") + "\r\n");
    const std::vector<PastPeriod> periods = Read();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].Summary, std::nullopt);
    // With no summary the lines give 20 + 30 = 50, though they fall in two months.
    EXPECT_EQ(periods[0].VoksUsed(), 50);
    EXPECT_EQ(periods[0].First, (CivilDate{2026, 10, 26}));
    EXPECT_EQ(periods[0].Last, (CivilDate{2026, 11, 16}));
}

// A file that cannot be read is listed with its error, among the others.
TEST_F(PastPeriodsTest, AFileThatCannotBeReadIsListedWithItsError) {
    WriteBytes(Kept("voklog-2026-10-31.txt"), October);
    WriteBytes(Kept("voklog-2026-11-30.txt"), HeaderLine + "ten units\r\n");
    fs::create_directory(Kept("voklog-2026-12-01.txt"));
    fs::create_symlink(folder_ / "gone", Kept("voklog-2026-12-02.txt"));
    fs::create_directory(OldLog());
    const std::vector<PastPeriod> periods = Read();
    // The file with a bad line, the folder, the broken link and the old log made a folder are each
    // listed with their error text, still in the usual order.
    ASSERT_EQ(periods.size(), 5u);
    EXPECT_EQ(periods[0].Error, "File not found");
    EXPECT_EQ(periods[1].Error, "I/O error 21");
    EXPECT_EQ(periods[2].Error, "'ten' is not a valid integer value");
    EXPECT_EQ(periods[3].Error, "");
    EXPECT_EQ(periods[3].VoksUsed(), 650);
    EXPECT_EQ(periods[4].Path, OldLog());
    EXPECT_EQ(periods[4].Error, "I/O error 21");
}

TEST_F(PastPeriodsTest, AHistoryFolderThatCannotBeReadIsListedWithItsError) {
    fs::remove(History());
    // A file in the history folder's place gives one row: the history path with its error.
    WriteBytes(History(), "a file");
    const std::vector<PastPeriod> periods = Read();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].Path, History());
    EXPECT_EQ(periods[0].Error, "I/O error 20");
}

// What the resets keep is what the list shows.
TEST_F(PastPeriodsTest, ResetsAreListedAsTheyKeptThem) {
    const std::string log = folder_ / "voklog.txt";
    WriteBytes(log, October);
    // The first reset keeps October's log as the period ending 2026-10-31; the second keeps the
    // 3-unit call as the period ending 2026-11-30.
    const PeriodHistory history{History(), {2026, 10, 31}};
    ResetLogFiles(
        log, OldLog(), test::Header, [] {}, history);
    AppendLogLine(log, TimedEntry("3", "Tue", "03/11/26", "20:00:00", "00:02:30"));
    ResetLogFiles(
        log, OldLog(), test::Header, [] {}, PeriodHistory{History(), {2026, 11, 30}});
    const std::vector<PastPeriod> periods = Read();
    ASSERT_EQ(periods.size(), 2u) << "the old log is kept, so it is not listed again";
    EXPECT_EQ(periods[0].VoksUsed(), 3);
    // The call lasts 2:30, that is 150 seconds or 150000 ms.
    EXPECT_EQ(periods[0].LongestCallMs, 150'000);
    EXPECT_EQ(periods[1].VoksUsed(), 650);
}

} // namespace
} // namespace vok
