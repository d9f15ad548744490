// SPDX-License-Identifier: GPL-3.0-or-later
// A new period: which lines stay when the log is reset at its first day, what the offer asks
// and when, and the name of the period's history file.
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"
#include "core/LogSplit.h"
#include "core/NewPeriodOffer.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::HeaderLine;
using test::ReadBytes;
using test::WriteBytes;

// The first day of the new period; Today is the day after it.
const CivilDate NewYear{2027, 1, 1};
const CivilDate Today{2027, 1, 2};

// A November and a December never reset, then the new year's calls: one at midnight on the
// boundary, one typed in, a credit and a hand-written line between them.
const std::string November = TimedEntry("40", "Mon", "30/11/26", "10:00:00", "00:20:00") + "\r\n";
const std::string December = TimedEntry("38", "Thu", "31/12/26", "23:59:00", "00:19:00") + "\r\n";
const std::string Midnight = TimedEntry("2", "Fri", "01/01/27", "00:00:00", "00:00:30") + "\r\n";
const std::string Credit = "-30 refund\r\n";
const std::string Typed = ManualEntry("15", "", "02/01/27", "20:00", "15") + "\r\n";
// The order puts the undated credit between the two entries of the new year.
const std::string TwoPeriods = HeaderLine + November + December + Midnight + Credit + Typed;

TEST(SplitLogAtTest, TheNewPeriodsEntriesStayInTheirOrder) {
    // Closing keeps the header, the entries dated before NewYear, and the undated credit. Kept
    // holds Midnight and Typed in their order.
    const SplitLog split = SplitLogAt(TwoPeriods, NewYear, Today);
    EXPECT_EQ(split.Closing, HeaderLine + November + December + Credit);
    EXPECT_EQ(split.Kept, Midnight + Typed);
    // Sum covers every line: 40 + 38 + 2 - 30 + 15 = 65.
    EXPECT_EQ(split.Sum, 65);
    EXPECT_EQ(split.ClosingSum, 48); // 40 + 38 - 30
    EXPECT_EQ(split.LastClosingDay, (CivilDate{2026, 12, 31}));
}

TEST(SplitLogAtTest, Table) {
    const std::string unended = TimedEntry("5", "Sat", "02/01/27", "09:00:00", "00:01:00");
    const struct {
        const char* name;
        std::string log;
        std::optional<CivilDate> keepFrom;
        std::string closing;
        std::string kept;
    } cases[] = {
        {"without a first day everything closes", TwoPeriods, std::nullopt, TwoPeriods, ""},
        {"a last line without a line end stays as it is", HeaderLine + December + unended, NewYear,
         HeaderLine + December, unended},
        {"what follows byte 26 closes, after the lines",
         HeaderLine + Midnight + December + "\x1a" + "9 after\r\n", NewYear,
         HeaderLine + December + "\x1a" + "9 after\r\n", Midnight},
        {"a line ended by CR alone, and a line feed inside a line",
         HeaderLine + Midnight.substr(0, Midnight.size() - 2) + "\r" + "2 b\n3 c\r\n", NewYear,
         HeaderLine + "2 b\n3 c\r\n", Midnight.substr(0, Midnight.size() - 2) + "\r"},
        {"nothing of the new period", HeaderLine + November, NewYear, HeaderLine + November, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitLog split = SplitLogAt(c.log, c.keepFrom, Today);
        EXPECT_EQ(split.Closing, c.closing);
        EXPECT_EQ(split.Kept, c.kept);
        // Every byte goes to exactly one of the two parts.
        EXPECT_EQ(split.Closing.size() + split.Kept.size(), c.log.size());
    }
}

TEST(SplitLogAtTest, ABadLineRaisesAsTheTally) {
    // A line the tally cannot convert makes the split raise the same ConversionError.
    EXPECT_THROW(SplitLogAt(HeaderLine + "bad line\r\n", NewYear, Today), ConversionError);
}

class NewPeriodResetTest : public test::TempFolderTest {
protected:
    std::string Log() const { return folder_ / "voklog.txt"; }
    std::string OldLog() const { return folder_ / "voklog.old"; }
    std::string History() const { return folder_ / "history"; }

    // Resets with the history folder and Today, keeping the entries from keepFrom on. Warnings
    // raised during the reset are counted.
    std::optional<std::string> Reset(const std::optional<CivilDate>& keepFrom) {
        return ResetLogFiles(
            Log(), OldLog(), test::Header, [this] { ++warnings_; }, PeriodHistory{History(), Today},
            keepFrom);
    }
    int warnings_ = 0;
};

TEST_F(NewPeriodResetTest, TheNewPeriodsEntriesStayAfterTheHeader) {
    // A plan period starting 2026-12-01 names the history copy after that period's last day.
    WriteBytes(folder_ / "vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    WriteBytes(Log(), TwoPeriods);
    // The closed log is the closing part followed by an empty line and its summary, 40 + 38 - 30 =
    // 48.
    const std::string closed = HeaderLine + November + December + Credit + "\r\nVoks Used = 48\r\n";
    EXPECT_EQ(Reset(NewYear), History() + "/voklog-2026-12-31.txt");
    EXPECT_EQ(warnings_, 1) << "no old log yet";
    EXPECT_EQ(ReadBytes(OldLog()), closed);
    EXPECT_EQ(ReadBytes(History() + "/voklog-2026-12-31.txt"), closed);
    EXPECT_EQ(ReadBytes(Log()), HeaderLine + Midnight + Typed);
}

TEST_F(NewPeriodResetTest, WithNothingToKeepTheResetIsTheUsualOne) {
    WriteBytes(Log(), HeaderLine + November + December);
    WriteBytes(OldLog(), "older\r\n");
    // With no plan period the history file is named after Today. The existing old log is replaced
    // and the log is left with its header alone.
    EXPECT_EQ(Reset(NewYear), History() + "/voklog-2027-01-02.txt") << "no plan period";
    EXPECT_EQ(warnings_, 0);
    EXPECT_EQ(ReadBytes(OldLog()), HeaderLine + November + December + "\r\nVoks Used = 78\r\n");
    EXPECT_EQ(ReadBytes(Log()), HeaderLine);
}

TEST_F(NewPeriodResetTest, AHistoryCopyThatFailsChangesNothing) {
    WriteBytes(Log(), TwoPeriods);
    WriteBytes(OldLog(), "older\r\n");
    // A file where the history folder should be makes the copy fail. The log and the old log keep
    // their bytes, and no new file appears.
    WriteBytes(History(), "a file in the folder's place");
    EXPECT_THROW(Reset(NewYear), FileError);
    EXPECT_EQ(ReadBytes(Log()), TwoPeriods);
    EXPECT_EQ(ReadBytes(OldLog()), "older\r\n");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"history", "voklog.old", "voklog.txt"}));
}

TEST(HistoryFileDayTest, ThePeriodsLastDayWithAPlanPeriod) {
    Plan monthly;
    monthly.Period = PlanPeriod{{2026, 12, 1}, PeriodUnit::Months, 1};
    // With no plan, or a plan with no period, the day is Today.
    EXPECT_EQ(HistoryFileDay(Today), Today);
    EXPECT_EQ(HistoryFileDay(Today, Plan{}, CivilDate{2026, 12, 31}), Today);
    // With a monthly period from 2026-12-01, the day is the last day of the period holding the
    // given date. With no dated entry it is the last day of the period holding Today, 2027-01-31.
    EXPECT_EQ(HistoryFileDay(Today, monthly, CivilDate{2026, 12, 14}), (CivilDate{2026, 12, 31}));
    EXPECT_EQ(HistoryFileDay(Today, monthly, CivilDate{2026, 11, 3}), (CivilDate{2026, 11, 30}));
    EXPECT_EQ(HistoryFileDay(Today, monthly), (CivilDate{2027, 1, 31})) << "no dated entry";
}

TEST(NewPeriodOfferTest, OnlyForOlderEntriesUntilThisBoundaryIsAnswered) {
    const struct {
        const char* name;
        bool before;
        std::optional<CivilDate> answered;
        bool offers;
    } cases[] = {
        {"older entries, nothing answered", true, std::nullopt, true},
        {"older entries, the last boundary answered", true, CivilDate{2026, 12, 1}, true},
        {"older entries, this boundary answered", true, NewYear, false},
        {"older entries, a later boundary answered", true, CivilDate{2027, 2, 1}, true},
        {"nothing older", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new period is offered only when entries lie before the boundary and the answered
        // boundary is not this one. An earlier or later answer still offers.
        EXPECT_EQ(OffersNewPeriod({NewYear, c.before}, c.answered), c.offers);
    }
}

TEST(NewPeriodOfferTest, TheBoundaryOfTheLog) {
    Plan monthly;
    monthly.Period = PlanPeriod{{2026, 12, 1}, PeriodUnit::Months, 1};
    // The lines as the tally hands them on: without their line ends.
    const auto read = [](const std::string& line, std::int64_t number, std::int32_t units) {
        // Drops the two bytes of "\r\n"; every line passed in ends with them.
        return ReadCountedLine(line.substr(0, line.size() - 2), number, units, Today);
    };
    LogByDay log;
    log.Lines.push_back(read(December, 2, 38));
    log.Lines.push_back(read(Credit, 3, -30));
    // The last entry is dated 2026-12-31, so the monthly boundary is NewYear and entries lie
    // before it.
    const std::optional<PeriodBoundary> boundary = BoundaryOf(monthly, log, Today);
    ASSERT_TRUE(boundary);
    EXPECT_EQ(boundary->First, NewYear);
    EXPECT_TRUE(boundary->EntriesBefore);
    LogByDay later;
    later.Lines.push_back(read(Credit, 2, -30));
    later.Lines.push_back(read(Midnight, 3, 2));
    later.Lines.push_back(read(Typed, 4, 15));
    // The credit has no date, Midnight falls on the boundary day itself and Typed comes after, so
    // nothing lies before it.
    EXPECT_FALSE(BoundaryOf(monthly, later, Today)->EntriesBefore)
        << "midnight is the new period's, and a credit has no date";
    // A plan without a period gives no boundary.
    EXPECT_FALSE(BoundaryOf(Plan{}, log, Today));
    // The question shows the day as dd/mm/yy.
    EXPECT_EQ(NewPeriodQuestion(NewYear), "A new period began on 01/01/27. Reset the log now?");
}

} // namespace
} // namespace vok
