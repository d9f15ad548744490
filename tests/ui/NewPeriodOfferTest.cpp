// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NewPeriodOffer.h"

#include "core/LogEntry.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"
#include "core/StateFile.h"
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace vok::ui::testing {
namespace {

// Each entry starts with its Voks. With periods starting on the 1st, November30 falls two periods
// before January, December14 in the period that ends on 31/12/26, and YearAhead after every period
// these tests reach.
const std::string December14 = TimedEntry("38", "Mon", "14/12/26", "10:00:00", "00:19:00");
const std::string November30 = TimedEntry("40", "Mon", "30/11/26", "10:00:00", "00:20:00");
const std::string YearAhead = TimedEntry("38", "Tue", "14/12/27", "10:00:00", "00:19:00");
// The offer's text once the clock has passed the boundary 01/01/27.
const QString JanuaryQuestion =
    QStringLiteral("A new period began on 01/01/27. Reset the log now?");

// Monthly periods from the 1st.
class NewPeriodOfferTest : public FormsFixture {
protected:
    // Every test starts with this plan file; the test without a period overwrites it first.
    NewPeriodOfferTest() { WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n"); }
    // Only the header gets its CRLF here, so the lines passed in must end in CRLF themselves, as
    // the checks of voklog.txt expect.
    static void WriteLog(const std::string& lines) {
        WriteBytes("voklog.txt", Header + "\r\n" + lines);
    }
    // The offer is made when Timer2 fires after start-up, not inside StartProgram, so both steps
    // are needed before any question can be seen.
    void StartUp() {
        StartProgram();
        Fire(Form1().Timer2);
    }
    // The texts of all messages shown so far, in the order shown, so that whole sequences can be
    // compared.
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const auto& message : platform.Messages) {
            texts.push_back(message.Text);
        }
        return texts;
    }
};

TEST_F(NewPeriodOfferTest, ALogNotResetForTwoPeriodsIsOfferedBeforeTheStartOptions) {
    const std::string log = November30 + "\r\n" + December14 + "\r\n";
    WriteLog(log);
    // On 02/01/27 the log holds entries from two periods back. No answer is scripted, and the
    // reset goes ahead, as the files checked below show.
    SetClock({2027, 1, 2}, 10, 0);
    platform.Args = {"start"};
    StartProgram();
    EXPECT_TRUE(platform.Messages.empty()) << "not inside the start-up tally";
    Fire(Form1().Timer2);
    // The second message comes only after a reset; the runs answered No elsewhere never show it.
    ASSERT_EQ(Texts(), (std::vector<QString>{JanuaryQuestion, "Old Log file not found"}));
    EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Confirm);
    EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesNo);
    // Both periods go into one closed log after a blank line: 40 + 38 = 78 Voks.
    const std::string closed = Header + "\r\n" + log + "\r\nVoks Used = 78\r\n";
    EXPECT_EQ(ReadBytes("voklog.old"), closed);
    // The history file is named 2026-12-31 although the log also held a November entry.
    EXPECT_EQ(ReadBytes("history/voklog-2026-12-31.txt"), closed) << "named by the period";
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
    // The new log holds only its header, so the whole 600 is left.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
    EXPECT_TRUE(Form1().Timer1->isActive()) << "the start option ran after the offer";
}

TEST_F(NewPeriodOfferTest, ACallAtMidnightOnTheBoundaryStaysInTheNewLog) {
    WriteLog(December14 + "\r\n");
    // At 23:59:30 on 31/12/26 the period has not ended, so start-up offers nothing.
    SetClock({2026, 12, 31}, 23, 59, 30);
    StartUp();
    EXPECT_TRUE(platform.Messages.empty()) << "still December";
    SetClock({2027, 1, 1}, 0, 0, 0);
    // The call starts exactly at 00:00:00 on the 1st, so it is dated in the new period.
    Form1().Start->click();
    platform.Advance(30'000);
    Tick();
    Form1().StopButton->click();
    const std::string midnight = TimedEntry("1", "Fri", "01/01/27", "00:00:00", "00:00:30");
    EXPECT_EQ(Texts(), (std::vector<QString>{ConfirmText(QString::fromStdString(midnight)),
                                             JanuaryQuestion, "Old Log file not found"}));
    // The offer follows Stop's confirmation, and the reset moves only the December entry. The
    // midnight call stays in the new log, leaving 600 − 1 = 599.
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + midnight + "\r\n");
    EXPECT_EQ(ReadBytes("voklog.old"), Header + "\r\n" + December14 + "\r\n\r\nVoks Used = 38\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "599");
}

TEST_F(NewPeriodOfferTest, NeverWhileACallIsTimedAndOnceAfterANo) {
    WriteLog(December14 + "\r\n");
    SetClock({2026, 12, 31}, 23, 59, 0);
    StartUp();
    Form1().Start->click();
    SetClock({2027, 1, 1}, 0, 1, 0);
    // Only the boot clock gives the call its length: 120000 ms make the 00:02:00 below, while the
    // wall clock has already crossed into January.
    platform.BootClock += 120'000;
    Tick();
    EXPECT_TRUE(platform.Messages.empty()) << "not while the call is timed";
    // Yes confirms Stop's entry; No answers the offer that follows it.
    platform.Answers = {DialogAnswer::Yes, DialogAnswer::No};
    Form1().StopButton->click();
    // The entry is dated by its start on 31/12/26, so it belongs to the closed period too.
    const std::string late = TimedEntry("2", "Thu", "31/12/26", "23:59:00", "00:02:00");
    EXPECT_EQ(Texts(),
              (std::vector<QString>{ConfirmText(QString::fromStdString(late)), JanuaryQuestion}));
    const std::string kept = Header + "\r\n" + December14 + "\r\n" + late + "\r\n";
    EXPECT_EQ(ReadBytes("voklog.txt"), kept) << "No resets nothing";
    // The same boundary again: the next idle tally, and the next run, ask nothing.
    Form1().ResetButton->click();
    SetClock({2027, 1, 9}, 9, 0);
    StartUp();
    EXPECT_EQ(platform.Messages.size(), 2u);
    EXPECT_EQ(ReadBytes("voklog.txt"), kept);
}

TEST_F(NewPeriodOfferTest, ANoAtStartUpHoldsUntilTheNextBoundary) {
    // The full file as written, which No must leave byte for byte.
    const std::string log = Header + "\r\n" + December14 + "\r\n";
    WriteLog(December14 + "\r\n");
    SetClock({2027, 1, 2}, 10, 0);
    platform.Answers = {DialogAnswer::No};
    StartUp();
    EXPECT_EQ(Texts(), std::vector<QString>{JanuaryQuestion});
    EXPECT_EQ(ReadBytes("voklog.txt"), log);
    AddUnlogged([] {});
    StartUp();
    EXPECT_EQ(platform.Messages.size(), 1u) << "a later run in January";
    // On 01/02/27 a new boundary has passed, so the January No no longer holds; with no answer
    // scripted, the reset goes ahead.
    SetClock({2027, 2, 1}, 8, 0);
    StartUp();
    // The January offer, the February offer, and one message after the reset.
    ASSERT_EQ(platform.Messages.size(), 3u);
    EXPECT_EQ(platform.Messages[1].Text,
              QStringLiteral("A new period began on 01/02/27. Reset the log now?"));
    // The closed log carries only December's 38 Voks, and its history file is still named
    // 2026-12-31.
    EXPECT_EQ(ReadBytes("history/voklog-2026-12-31.txt"), log + "\r\nVoks Used = 38\r\n");
}

TEST_F(NewPeriodOfferTest, NothingIsOfferedWithoutAPeriodOrWithoutOlderEntries) {
    // With no [period] table there is no boundary, so even a November entry brings no offer.
    WriteBytes("vokplan.toml", "allowance = 600\n");
    WriteLog(November30 + "\r\n");
    SetClock({2027, 1, 2}, 10, 0);
    StartUp();
    WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\n");
    // With the period back, the only entry is dated 02/01/27, inside the current period. Nothing
    // older is there to reset, so neither start-up nor the Reset button's recount asks.
    WriteLog(TimedEntry("2", "Sat", "02/01/27", "09:00:00", "00:01:00") + "\r\n");
    StartUp();
    Form1().ResetButton->click();
    EXPECT_TRUE(platform.Messages.empty());
}

// Entries dated on or after the period's first day say nothing about whether the offer was
// made: a call recovered on the 1st, a year typed wrong, a period set in mid-period.
TEST_F(NewPeriodOfferTest, EntriesOfTheNewPeriodOrLaterDoNotHideTheOffer) {
    // Each case has its label for the trace, the log lines, the day of start-up and the one
    // question expected.
    const struct {
        const char* name;
        std::string log;
        CivilDate today;
        QString question;
    } cases[] = {
        {"a call recovered on the 1st",
         December14 + "\r\n" + TimedEntry("3", "Fri", "01/01/27", "09:00:00", "00:01:30") + "\r\n",
         {2027, 1, 1},
         JanuaryQuestion},
        {"an entry a year ahead",
         December14 + "\r\n" + YearAhead + "\r\n",
         {2027, 1, 2},
         JanuaryQuestion},
        {"a period set in mid-period over several periods",
         November30 + "\r\n" + December14 + "\r\n",
         {2026, 12, 15},
         QStringLiteral("A new period began on 01/12/26. Reset the log now?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLog(c.log);
        // Removing the state file drops any answer noted by the previous case, so each case is
        // asked afresh.
        std::filesystem::remove(std::string(StateFileName));
        platform.Messages.clear();
        SetClock(c.today, 10, 0);
        // No in every case, so the log stays as written and can be compared below.
        platform.Answers = {DialogAnswer::No};
        StartUp();
        // The third case asks about 01/12/26: on 15/12/26 only the November entry is older than
        // the current period.
        EXPECT_EQ(Texts(), std::vector<QString>{c.question});
        EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + c.log) << "No resets nothing";
    }
    EXPECT_TRUE(platform.Errors.empty());
}

// Two programs in the folder offer the same boundary at once. The one answered second finds
// the log already split and the answer noted: a second reset would replace the old log, the
// closed period, with an empty one.
TEST_F(NewPeriodOfferTest, AnOfferAnsweredByAnotherProgramMeanwhileResetsNothingMore) {
    WriteLog(December14 + "\r\n");
    SetClock({2027, 1, 2}, 10, 0);
    // Runs while the offer is on screen, as a second program would. It splits the log for the same
    // boundary and notes the answer in the state file before this program's Yes arrives.
    platform.WhileMessageShown = [](const ScriptedPlatform::Message& message) {
        // Other messages pass untouched.
        if (message.Text != JanuaryQuestion) {
            return;
        }
        ResetLogFiles(
            "voklog.txt", "voklog.old", Header, [] {}, PeriodHistory{"history", {2027, 1, 2}},
            CivilDate{2027, 1, 1});
        ProgramState answered;
        answered.NewPeriodAnswered = CivilDate{2027, 1, 1};
        WriteStateFile(std::string(StateFileName), answered);
    };
    platform.Answers = {DialogAnswer::Yes};
    StartUp();
    // No message follows the offer: this program's Yes found the boundary answered and left the
    // files as the other program made them.
    EXPECT_EQ(Texts(), std::vector<QString>{JanuaryQuestion});
    const std::string closed = Header + "\r\n" + December14 + "\r\n\r\nVoks Used = 38\r\n";
    EXPECT_EQ(ReadBytes("voklog.old"), closed) << "the closed period kept";
    EXPECT_EQ(ReadBytes("history/voklog-2026-12-31.txt"), closed);
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
    EXPECT_TRUE(platform.Errors.empty());
}

// Shown as what it is, and counted as the tally counts it.
TEST_F(NewPeriodOfferTest, AnEntryAfterThePeriodIsShownAsSuch) {
    // The only entry is dated 14/12/27, after the current period's first day, so start-up finds
    // nothing older and asks nothing.
    WriteLog(YearAhead + "\r\n");
    SetClock({2027, 1, 2}, 10, 0);
    StartUp();
    EXPECT_TRUE(platform.Messages.empty()) << "nothing older to reset";
    Form1().Period->trigger();
    Form5().PageControl1->setCurrentWidget(Form5().ThisPeriodSheet);
    // The period window lists the entry beyond the period that ends 31/01/27.
    EXPECT_TRUE(
        Form5().PaceFigures->text().split('\n').contains("Dated after 31/01/27: 1 call, 38 Voks"))
        << Form5().PaceFigures->text().toStdString();
    // The tally still counts its 38 Voks: 600 − 38 = 562.
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "562");
}

// The answer lives in the state file, not in the log's change time, which backup and sync
// tools set back and forth.
TEST_F(NewPeriodOfferTest, TheAnswerIsKeptInTheStateFileAndTheLogIsLeftAlone) {
    WriteLog(December14 + "\r\n");
    // Access time is left as it is; only the modification time is set back, so that it can be
    // compared after the offer.
    const struct timespec old[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}}; // 2001
    ASSERT_EQ(::utimensat(AT_FDCWD, "voklog.txt", old, 0), 0);
    SetClock({2027, 1, 2}, 10, 0);
    platform.Answers = {DialogAnswer::No};
    StartUp();
    ASSERT_EQ(Texts(), std::vector<QString>{JanuaryQuestion});
    // The No is written to the state file as the boundary's date.
    EXPECT_EQ(ReadBytes(std::string(StateFileName)),
              "VokTimer state 1\r\nnewPeriodAnswered=2027-01-01\r\n");
    struct stat info {};
    ASSERT_EQ(::stat("voklog.txt", &info), 0);
    EXPECT_EQ(info.st_mtime, 1'000'000'000) << "the log's change time is not touched";
    // A second run reads that note and does not ask again.
    StartUp();
    EXPECT_EQ(platform.Messages.size(), 1u) << "answered in an earlier run";
    std::filesystem::remove(std::string(StateFileName));
    platform.Answers = {DialogAnswer::No};
    StartUp();
    EXPECT_EQ(Texts(), (std::vector<QString>{JanuaryQuestion, JanuaryQuestion}))
        << "without the note, nothing says it was answered";
}

} // namespace
} // namespace vok::ui::testing
