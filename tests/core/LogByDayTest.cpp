// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogByDay.h"

#include "TallyCases.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>

namespace vok {

// These PrintTo overloads sit in namespace vok so that gtest finds them by argument-dependent
// lookup and can print failed comparisons as readable values.
void PrintTo(const CivilDate& date, std::ostream* out) {
    *out << date.Year << '-' << date.Month << '-' << date.Day;
}

void PrintTo(const DayUse& day, std::ostream* out) {
    PrintTo(day.Date, out);
    *out << ": " << day.Units << " units, " << day.Calls << " calls, " << day.LengthMs << " ms";
}

// EntryKind is printed as its underlying int, and an unknown start is printed as "none".
void PrintTo(const CountedLine& line, std::ostream* out) {
    *out << "line " << line.Number << ", " << line.Units << " units, kind "
         << static_cast<int>(line.Kind) << ", ";
    PrintTo(line.Date, out);
    *out << " start " << (line.StartMs ? std::to_string(*line.StartMs) : "none") << ", "
         << line.LengthMs << " ms";
}

namespace {

using test::ErrorText;
using test::HeaderLine;
using test::WriteBytes;

// A fixed "today" keeps every result independent of the clock.
const CivilDate Today{2026, 12, 16};

// Returns a time of day in milliseconds. For example, At(23, 59, 30) is 82,800,000 + 3,540,000 +
// 30,000 = 86,370,000.
constexpr std::int64_t At(int hours, int minutes, int seconds = 0) {
    return hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond;
}

// Dated cases include timed lengths in "hh:mm:ss", entered lengths in minutes, a space-padded day
// " 1" and duration " 2", a length over a day ("25:00:01" gives 90,001,000 ms) and hex units.
// Undated cases include credits, free text, a date that does not exist, minute 61, a missing hour,
// a zero or negative duration, trailing text and a spacing that does not match either layout.
TEST(ReadCountedLineTest, EntriesAndWhatIsNotOne) {
    const struct {
        std::string line;
        EntryKind kind;
        CivilDate date;
        std::optional<std::int64_t> start;
        std::int64_t lengthMs;
    } cases[] = {
        {TimedEntry("2", "Mon", "14/12/26", "10:00:00", "00:00:30"),
         EntryKind::Timed,
         {2026, 12, 14},
         At(10, 0),
         30'000},
        {ManualEntry("30", "Tue", "15/12/26", "10:00", "15"),
         EntryKind::Entered,
         {2026, 12, 15},
         At(10, 0),
         15 * MsPerMinute},
        {ManualEntry("30", "", "15/12/26", "10:00", "15"),
         EntryKind::Entered,
         {2026, 12, 15},
         At(10, 0),
         15 * MsPerMinute},
        {ManualEntry("4", "Tue", " 1/12/26", "09:05", " 2"),
         EntryKind::Entered,
         {2026, 12, 1},
         At(9, 5),
         2 * MsPerMinute},
        // The dialog looks no further than "hh:mm": a start that reads no further is unknown.
        {ManualEntry("4", "Tue", "01/12/26", "09:05 or so", "2"),
         EntryKind::Entered,
         {2026, 12, 1},
         std::nullopt,
         2 * MsPerMinute},
        {TimedEntry("1", "Fri", "01/01/27", "00:00:00", "00:00:59"),
         EntryKind::Timed,
         {2027, 1, 1},
         At(0, 0),
         59'000},
        {TimedEntry("2", "Thu", "31/12/26", "23:59:30", "00:01:10"),
         EntryKind::Timed,
         {2026, 12, 31},
         At(23, 59, 30),
         70'000},
        {TimedEntry("999", "Sat", "12/12/26", "08:00:00", "25:00:01"),
         EntryKind::Timed,
         {2026, 12, 12},
         At(8, 0),
         25 * MsPerHour + 1000},
        {TimedEntry("$10", "Mon", "14/12/99", "10:00:00", "00:01:00"),
         EntryKind::Timed,
         {2099, 12, 14},
         At(10, 0),
         60'000},
        {"-30 refund", EntryKind::Undated, {}, std::nullopt, 0},
        {"5 phoned from the office on the 14th", EntryKind::Undated, {}, std::nullopt, 0},
        {"5 ", EntryKind::Undated, {}, std::nullopt, 0},
        {TimedEntry("5", "Mon", "31/02/26", "10:00:00", "00:01:00"),
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {TimedEntry("5", "Mon", "14/12/26", "10:00:00", "00:61:00"),
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {TimedEntry("5", "Mon", "14/12/26", "10:00:00", ":01:00"),
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {ManualEntry("5", "Mon", "14/12/26", "10:00", "0"),
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {ManualEntry("5", "Mon", "14/12/26", "10:00", "-5"),
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {TimedEntry("5", "Mon", "14/12/26", "10:00:00", "00:01:00") + "   again",
         EntryKind::Undated,
         {},
         std::nullopt,
         0},
        {"5   14/12/26   00:01:00", EntryKind::Undated, {}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // The line number (7) and the units (5) are passed in rather than read from the text, so
        // every expected record simply echoes them back.
        const CountedLine read = ReadCountedLine(c.line, 7, 5, Today);
        const CountedLine expected{
            7, 5, c.kind, c.kind == EntryKind::Undated ? CivilDate{} : c.date, c.start, c.lengthMs};
        EXPECT_EQ(read, expected) << c.line;
    }
}

// Every reading of the log counts what the tally counts, line for line.
class LogByDayTest : public test::TempFolderTest {
protected:
    std::string Log() const { return folder_ / "VOKLOG.TXT"; }
};

// For each tally case, four readings must agree. The units left match the tally, the per-line
// units add up to Sum, the day totals plus the undated units add up to Sum, and SumLogByDay
// reaches the same Sum.
TEST_F(LogByDayTest, SumsAsTheTallyDoes) {
    for (const auto& c : test::TallyCases()) {
        WriteBytes(Log(), c.log);
        const LogByDay log = ReadLogByDay(Log(), Today);
        EXPECT_EQ(600 - log.Sum, c.left) << c.what;
        const std::int64_t units = std::accumulate(
            log.Lines.begin(), log.Lines.end(), std::int64_t{0},
            [](std::int64_t sum, const CountedLine& line) { return sum + line.Units; });
        EXPECT_EQ(units, log.Sum) << c.what;
        const UseByDay use = SumByDay(log.Lines);
        std::int64_t byDay = use.UndatedUnits;
        for (const DayUse& day : use.Days) {
            byDay += day.Units;
        }
        EXPECT_EQ(byDay, log.Sum) << c.what;
        EXPECT_EQ(SumLogByDay(Log(), Today).Sum, log.Sum) << c.what;
    }
}

// The first line whose leading word is not an integer stops both readers, and the error quotes
// only that word. A missing log raises FileError in both.
TEST_F(LogByDayTest, FailsWhereTheTallyFails) {
    WriteBytes(Log(), HeaderLine + "5 x\r\nnope x\r\n");
    EXPECT_EQ(ErrorText<ConversionError>([this] { ReadLogByDay(Log(), Today); }),
              "'nope' is not a valid integer value");
    EXPECT_EQ(ErrorText<FileError>([this] { ReadLogByDay(folder_ / "missing", Today); }),
              "File not found");
    EXPECT_EQ(ErrorText<ConversionError>([this] { SumLogByDay(Log(), Today); }),
              "'nope' is not a valid integer value");
    EXPECT_EQ(ErrorText<FileError>([this] { SumLogByDay(folder_ / "missing", Today); }),
              "File not found");
}

TEST_F(LogByDayTest, LinesAreNumberedAsTheFileHoldsThem) {
    WriteBytes(Log(), HeaderLine + "hush\r\n\r\n5 a\n6 b\r7 c\r\nVoks Used = 1\r\n-2 x");
    const LogByDay log = ReadLogByDay(Log(), Today);
    ASSERT_EQ(log.Lines.size(), 3u);
    EXPECT_EQ(log.Lines[0].Number, 4); // "5 a\n6 b": a lone LF ends no line
    EXPECT_EQ(log.Lines[1].Number, 5);
    EXPECT_EQ(log.Lines[2].Number, 7);
    EXPECT_EQ(log.Lines[2].Units, -2);
}

// ReadPaceDays either holds the log with an empty Failure, or no log with the reader's error text.
// Here the sum is 3 - 20 = -17.
TEST_F(LogByDayTest, ThePaceReadsTheLogByDayOrSaysWhyNot) {
    const std::string log = folder_ / "voklog.txt";
    WriteBytes(log, HeaderLine + TimedEntry("3", "Tue", "01/12/26", "00:00:00", "00:03:00") +
                        "\r\n" + "-20 refund\r\n");
    const PaceDays read = ReadPaceDays(log, Today);
    ASSERT_TRUE(read.Log.has_value()) << read.Failure;
    EXPECT_EQ(read.Failure, "");
    EXPECT_EQ(read.Log->Sum, -17);
    EXPECT_EQ(read.Log->Use.Days, SumLogByDay(log, Today).Use.Days);
    // A bad line, and a log that is not there: no days, and the reader's own words.
    for (const std::string& bytes : {HeaderLine + "oops x\r\n", std::string()}) {
        if (bytes.empty()) {
            std::filesystem::remove(log);
        } else {
            WriteBytes(log, bytes);
        }
        const PaceDays failed = ReadPaceDays(log, Today);
        EXPECT_FALSE(failed.Log.has_value());
        // The failure text must equal what SumLogByDay throws, caught as VokError, for both the
        // conversion failure and the missing file.
        EXPECT_EQ(failed.Failure, test::ErrorText<VokError>([&log] { SumLogByDay(log, Today); }));
        EXPECT_NE(failed.Failure, "");
    }
}

// Builds a log from the header and each given line, with every line ended by CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text = HeaderLine;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Small logs added up by day: the days with calls, earliest first, and the undated units.
TEST_F(LogByDayTest, UseByDay) {
    // Each DayUse lists the date, units, calls and milliseconds. For example, 1 December has 12 +
    // 3 = 15 units over 2 calls and 310 s + 125 s = 435,000 ms, and a 4-minute entered call gives
    // 240,000 ms. Undated units are -30 + 5 = -25 over 2 lines, while "note" and "Voks Used" are
    // not counted. Days come out earliest first even when a later line goes back to an earlier
    // day.
    const struct {
        const char* what;
        std::string log;
        std::vector<DayUse> days;
        std::int64_t undatedUnits;
        std::int64_t undatedLines;
    } cases[] = {
        {"a month with calls on several days",
         Lines({TimedEntry("12", "Tue", "01/12/26", "09:00:00", "00:05:10"),
                TimedEntry("3", "Tue", "01/12/26", "19:00:00", "00:02:05"),
                ManualEntry("8", "Mon", "07/12/26", "10:00", "4"),
                TimedEntry("40", "Mon", "14/12/26", "10:00:00", "00:19:30")}),
         {{{2026, 12, 1}, 15, 2, 435'000},
          {{2026, 12, 7}, 8, 1, 240'000},
          {{2026, 12, 14}, 40, 1, 1'170'000}},
         0,
         0},
        {"an entry at midnight belongs to the day it started",
         Lines({TimedEntry("2", "Thu", "31/12/26", "23:59:30", "00:01:10"),
                TimedEntry("1", "Fri", "01/01/27", "00:00:00", "00:00:20")}),
         {{{2026, 12, 31}, 2, 1, 70'000}, {{2027, 1, 1}, 1, 1, 20'000}},
         0,
         0},
        {"credits and hand-written lines are undated",
         Lines({"-30 refund", TimedEntry("6", "Wed", "02/12/26", "20:00:00", "00:05:00"),
                "5 a call from the office", "note", "Voks Used = 99"}),
         {{{2026, 12, 2}, 6, 1, 300'000}},
         -25,
         2},
        {"entries with an empty day",
         Lines({ManualEntry("10", "", "03/12/26", "10:00", "5"),
                ManualEntry("2", "", "03/12/26", "21:00", "2")}),
         {{{2026, 12, 3}, 12, 2, 420'000}},
         0,
         0},
        {"a log not reset for two periods",
         Lines({TimedEntry("20", "Mon", "26/10/26", "10:00:00", "00:10:00"),
                TimedEntry("30", "Mon", "16/11/26", "10:00:00", "00:15:00"),
                TimedEntry("4", "Wed", "16/12/26", "10:00:00", "00:02:00"),
                TimedEntry("1", "Mon", "26/10/26", "20:00:00", "00:00:40")}),
         {{{2026, 10, 26}, 21, 2, 640'000},
          {{2026, 11, 16}, 30, 1, 900'000},
          {{2026, 12, 16}, 4, 1, 120'000}},
         0,
         0},
    };
    for (const auto& c : cases) {
        WriteBytes(Log(), c.log);
        // From the lines read, and gathered as they are read.
        for (const UseByDay& use :
             {SumByDay(ReadLogByDay(Log(), Today).Lines), SumLogByDay(Log(), Today).Use}) {
            EXPECT_EQ(use.Days, c.days) << c.what;
            EXPECT_EQ(use.UndatedUnits, c.undatedUnits) << c.what;
            EXPECT_EQ(use.UndatedLines, c.undatedLines) << c.what;
        }
    }
}

} // namespace
} // namespace vok
