// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallLock.h"
#include "core/CallRecord.h"
#include "core/CallStatus.h"
#include "core/LogFile.h"
#include "core/StatusText.h"
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace vok::ui::testing {
namespace {

const std::string RecordName{CallRecordFileName};
const std::string LockName{CallLockFileName};
// Begins the offer shown for a call left by an earlier run; ConfirmText of its entry follows.
const QString Unfinished = "A call was being timed when Vok Timer last ended.\r\n\r\n";
// Ends each error that says a call is being timed without a record on disk.
const QString NotKept = ": this call is timed but not kept on disk.";

// The record a call started at the fixture's clock (Tuesday 15 December 2026, 10:40) keeps.
CallRecord StartedAtTen40(std::int64_t elapsedMs) {
    // The reading of 1'000'000 is the boot clock value at which the fixture's calls start; the
    // tick test places each tick at this value plus the elapsed time.
    return {DateTime::FromParts({2026, 12, 15}, (10 * 60 + 40) * MsPerMinute),
            "Tue",
            "15/12/26",
            "10:40:00",
            Band::Daytime,
            1'000'000,
            elapsedMs};
}

// A call left by a program that ended mid-call: Monday evening, 2 minutes 5 seconds.
CallRecord LeftOnMondayEvening() {
    // 125'000 ms is 2 minutes 5 seconds, the duration shown in LeftEntry.
    return {DateTime::FromParts({2026, 12, 14}, 21 * MsPerHour),
            "Mon",
            "14/12/26",
            "21:00:00",
            Band::Evening,
            5'000,
            125'000};
}
// This call costs 3 units. The recovery cases tally 600 − 10 = 590 for the log alone and 587 once
// this entry is added.
const QString LeftEntry = "3     Mon   14/12/26   21:00:00   00:02:05";

// The record once the call is stopped and its entry offered.
CallRecord Stopped(CallRecord record) {
    // Only the state changes; the times and the elapsed reading stay as recorded.
    record.State = CallState::Stopped;
    return record;
}

// The record is read back with the program's own reader, so tests compare fields rather than
// bytes.
std::optional<CallRecord> RecordOnDisk() {
    return ReadCallRecord(RecordName);
}

using KeptCallTest = FormsFixture;

// The record of a call just started holds an elapsed time of 0, and the lock is taken together
// with it.
TEST_F(KeptCallTest, StartWritesTheRecordAndHoldsTheLock) {
    WriteLogWithUnits({});
    StartProgram();
    EXPECT_FALSE(std::filesystem::exists(RecordName)) << "no call, no record";
    Form1().Start->click();
    EXPECT_EQ(ReadBytes(RecordName), CallRecordText(StartedAtTen40(0)));
    EXPECT_TRUE(CallLockIsHeld(LockName));
    EXPECT_TRUE(platform.Errors.empty());
}

// A record written at every tick would show each elapsed time. The expected values stay at the
// last change in units: 900 → 0 units, 2900 → 2, 60900 still 2, and 62900 → 4. The second minute
// therefore starts between 60900 and 62900.
TEST_F(KeptCallTest, TheRecordIsRefreshedOnlyWhenTheUnitsUsedChange) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    struct Step {
        std::int64_t ElapsedMs;
        std::int64_t RecordedMs;
    };
    // Daytime: 2 units from the first second, 2 more from each started minute.
    for (const Step step : {Step{900, 0}, Step{2900, 2900}, Step{4900, 2900}, Step{60900, 2900},
                            Step{62900, 62900}, Step{64900, 62900}, Step{121900, 121900}}) {
        // The boot clock is set to an absolute value instead of advanced, so each tick falls
        // exactly at its listed elapsed time.
        platform.BootClock = 1'000'000 + step.ElapsedMs;
        Tick();
        ASSERT_TRUE(RecordOnDisk()) << step.ElapsedMs;
        EXPECT_EQ(RecordOnDisk()->ElapsedMs, step.RecordedMs) << step.ElapsedMs;
    }
}

class AnsweredStopTest : public FormsFixture, public ::testing::WithParamInterface<DialogAnswer> {};

TEST_P(AnsweredStopTest, RemovesTheRecordAndTheLockOnceTheEntryIsAnswered) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    // The tick at 65 s refreshes the record. The last 5 s pass without a tick, so the 70000 seen
    // during the box can only come from Stop.
    platform.Advance(65000);
    Tick();
    platform.Advance(5000);
    std::optional<CallRecord> whileOffered;
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        whileOffered = RecordOnDisk();
    };
    platform.Answers = {GetParam()};
    Form1().StopButton->click();
    ASSERT_TRUE(whileOffered);
    EXPECT_EQ(whileOffered->ElapsedMs, 70000) << "the stopped reading, before the answer";
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    EXPECT_FALSE(std::filesystem::exists(LockName));
    // The log grows past its header line and CRLF only when the entry is accepted.
    EXPECT_EQ(ReadBytes("voklog.txt").size() > Header.size() + 2, GetParam() == DialogAnswer::Yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnsweredStopTest,
                         ::testing::Values(DialogAnswer::Yes, DialogAnswer::No),
                         [](const auto& tested) {
                             // The suffix of each test name is taken from the answer.
                             return tested.param == DialogAnswer::Yes ? "Yes" : "No";
                         });

// The missing log makes the append fail. The record stays on disk as stopped at 65 s and the lock
// stays held, so a second Stop can still log the call. 65 s gives 2 + 2 = 4 units.
TEST_F(KeptCallTest, AFailedAppendKeepsTheRecordUntilARepeatedStopLogsTheCall) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(65000);
    std::filesystem::remove("voklog.txt");
    Form1().StopButton->click();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "File not found.");
    EXPECT_EQ(RecordOnDisk(), Stopped(StartedAtTen40(65000)));
    EXPECT_TRUE(CallLockIsHeld(LockName));

    WriteLogWithUnits({});
    Form1().StopButton->click();
    EXPECT_EQ(ReadBytes("voklog.txt"),
              Header + "\r\n4     Tue   15/12/26   10:40:00   00:01:05\r\n");
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    EXPECT_FALSE(std::filesystem::exists(LockName));
}

// The end request comes 30.5 s into a call with no tick in between. The record still holds that
// reading and is still running, and nothing reaches the log.
TEST_F(KeptCallTest, ASignalMidCallKeepsTheElapsedTimeAndLeaves) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(30500);
    platform.AskToEnd();
    EXPECT_EQ(platform.Left, 1);
    EXPECT_EQ(RecordOnDisk(), StartedAtTen40(30500));
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
}

// During the box's minute the clock moves 60 s, yet the record keeps the 70 s it had when stopped.
TEST_F(KeptCallTest, ASignalWhileStopOffersTheEntryKeepsTheStoppedReading) {
    WriteLogWithUnits({});
    StartProgram();
    Form1().Start->click();
    platform.Advance(70000);
    std::string logWhenLeft;
    std::optional<CallRecord> recordWhenLeft;
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        platform.Advance(60000); // the box stays open a minute
        platform.AskToEnd();
        logWhenLeft = ReadBytes("voklog.txt");
        recordWhenLeft = RecordOnDisk();
    };
    Form1().StopButton->click();
    EXPECT_EQ(platform.Left, 1);
    EXPECT_EQ(recordWhenLeft, Stopped(StartedAtTen40(70000)));
    EXPECT_EQ(logWhenLeft, Header + "\r\n") << "nothing logged before the process is gone";
}

// With no call running, ending leaves neither a record nor a lock.
TEST_F(KeptCallTest, ASignalWhileIdleLeavesNoFiles) {
    WriteLogWithUnits({});
    StartProgram();
    platform.AskToEnd();
    EXPECT_EQ(platform.Left, 1);
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    EXPECT_FALSE(std::filesystem::exists(LockName));
}

// A folder takes the record's name, so every write of the record fails. One report is expected per
// call, at Stop, and none at the ticks. Three minutes of daytime still come to 2 + 2 + 2 = 6
// units.
TEST_F(KeptCallTest, ARecordThatCannotBeWrittenIsReportedOncePerCall) {
    WriteLogWithUnits({});
    std::filesystem::create_directory(RecordName);
    StartProgram();
    const QString unwritable =
        "The call record 'voklog.call' cannot be written (I/O error 21)" + NotKept;
    for (int call = 1; call <= 2; ++call) {
        Form1().Start->click();
        for (int minute = 0; minute < 3; ++minute) {
            platform.Advance(60000);
            Tick();
        }
        EXPECT_EQ(Form1().VoksUsed->text(), "6") << "the call is timed all the same";
        Form1().StopButton->click();
        ASSERT_EQ(platform.Errors.size(), static_cast<std::size_t>(call));
        EXPECT_EQ(platform.Errors.back(), unwritable);
    }
    EXPECT_TRUE(std::filesystem::is_directory(RecordName));
    // stoi reads the leading units figure of the first entry after the header line.
    EXPECT_EQ(std::stoi(ReadBytes("voklog.txt").substr(Header.size() + 2)), 6) << "logged";
}

// A lock held by another object stands for a second running program. Its record is neither offered
// by the Timer2 start-up step nor rewritten by the new call. The new call is still timed and
// offered, and an error explains why it is not kept.
TEST_F(KeptCallTest, ASecondProgramNeitherOffersNorTouchesALiveCall) {
    WriteLogWithUnits({});
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    CallLock otherProgram;
    ASSERT_TRUE(otherProgram.TryAcquire(LockName));
    const std::string live = ReadBytes(RecordName);
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_TRUE(platform.Messages.empty());

    Form1().Start->click();
    platform.Advance(65000);
    Form1().StopButton->click();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "Another Vok Timer is timing a call in this folder" + NotKept);
    EXPECT_EQ(platform.MessageTexts(),
              QStringList{ConfirmText("4     Tue   15/12/26   10:40:00   00:01:05")});
    EXPECT_EQ(ReadBytes(RecordName), live);
    EXPECT_TRUE(std::filesystem::exists(LockName));
}

struct RecoveryCase {
    const char* Name;
    DialogAnswer Answer;
    const char* Log; // after the answer
    const char* VoksLeft;
};

class RecoveryTest : public FormsFixture, public ::testing::WithParamInterface<RecoveryCase> {};

// The answer comes before the start options run. The hook checks that Timer1 is idle and that the
// record is already marked stopped while the box is open.
TEST_P(RecoveryTest, OffersTheUnfinishedCallOnceThenRunsTheStartOptions) {
    const RecoveryCase& recovery = GetParam();
    WriteLogWithUnits({10});
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    WriteBytes(LockName, ""); // left by the program that ended, held by nobody
    platform.Args = {"start", "min"};
    std::string recordWhileOffered;
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        recordWhileOffered = ReadBytes(RecordName);
        EXPECT_FALSE(Form1().Timer1->isActive()) << "the start options wait for the answer";
    };
    platform.Answers = {recovery.Answer};
    StartProgram();
    // StartProgram alone shows nothing. The offer waits for the Timer2 step that follows the
    // start-up tally.
    EXPECT_TRUE(platform.Messages.empty()) << "offered after the start-up tally";
    Fire(Form1().Timer2);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].Text, Unfinished + ConfirmText(LeftEntry));
    EXPECT_EQ(platform.Messages[0].Kind, DialogKind::Confirm);
    EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesNo);
    EXPECT_EQ(recordWhileOffered, CallRecordText(Stopped(LeftOnMondayEvening())));
    EXPECT_EQ(ReadBytes("voklog.txt"), std::string(recovery.Log));
    EXPECT_EQ(Form1().VoksLeftDisp->text(), recovery.VoksLeft);
    EXPECT_TRUE(platform.Errors.empty());

    EXPECT_TRUE(Form1().Timer1->isActive()) << "start";
    EXPECT_EQ(platform.Minimised, 1) << "min";
    // The "start" option begins a new call, whose record replaces the recovered one.
    EXPECT_EQ(RecordOnDisk(), StartedAtTen40(0)) << "the new call's own record";
}

// With one 10-unit entry the tally is 600 − 10 = 590.
const std::string TenUnitsLog = Header + "\r\n10     Mon   14/12/26   10:00:00   00:01:00\r\n";
const std::string YesLog = TenUnitsLog + LeftEntry.toStdString() + "\r\n";

// Yes appends the 3-unit entry (587 left); No leaves the log and 590.
INSTANTIATE_TEST_SUITE_P(
    Answers, RecoveryTest,
    ::testing::Values(RecoveryCase{"Yes", DialogAnswer::Yes, YesLog.c_str(), "587"},
                      RecoveryCase{"No", DialogAnswer::No, TenUnitsLog.c_str(), "590"}),
    [](const auto& tested) { return std::string(tested.param.Name); });

// The end request arrives while the box is open, so the record stays on disk marked stopped, ready
// to be offered at the next start.
TEST_F(KeptCallTest, ASignalWhileTheCallIsOfferedLeavesItForTheNextStart) {
    WriteLogWithUnits({});
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    std::string recordWhenLeft;
    platform.WhileMessageShown = [&](const ScriptedPlatform::Message&) {
        platform.AskToEnd();
        recordWhenLeft = ReadBytes(RecordName);
    };
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_EQ(platform.Left, 1);
    EXPECT_EQ(recordWhenLeft, CallRecordText(Stopped(LeftOnMondayEvening())));
}

// The log is removed while the offer is open, so the append after Yes fails. The record stays,
// marked stopped, and the lock is released.
TEST_F(KeptCallTest, AFailedRecoveryAppendKeepsTheRecordForTheNextStart) {
    WriteLogWithUnits({});
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    platform.WhileMessageShown = [](const ScriptedPlatform::Message&) {
        std::filesystem::remove("voklog.txt");
    };
    StartProgram();
    Fire(Form1().Timer2);
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "File not found.");
    EXPECT_EQ(RecordOnDisk(), Stopped(LeftOnMondayEvening()));
    EXPECT_FALSE(CallLockIsHeld(LockName));
}

// A disk too full for the record's mark and then for the entry: Yes to the offer fails with
// the disk's error, and the next start offers the call again, which is then logged once.
TEST_F(KeptCallTest, ARecoveredCallOnAFullDiskIsOfferedAgainAtTheNextStart) {
    // Three 10-unit entries leave 570. The second start adds the 3-unit entry for 567.
    WriteLogWithUnits({10, 10, 10});
    const std::string log = ReadBytes("voklog.txt");
    const std::string stopped = CallRecordText(Stopped(LeftOnMondayEvening()));
    // The disk takes the stopped record again, but not the longer marked one, nor the line.
    ASSERT_GT(log.size(), stopped.size());
    std::optional<test::FileSizeLimit> full;
    platform.WhileMessageShown = [&full, &stopped](const ScriptedPlatform::Message&) {
        // The size limit begins only once the box is open, after the stopped record has been
        // written. It allows the stopped record plus one byte, so marking the record for logging
        // fails and the log cannot grow.
        full.emplace(stopped.size() + 1);
    };
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    StartProgram();
    Fire(Form1().Timer2);
    // Lifting the limit before the checks lets the files be read back and the second start
    // proceed.
    full.reset();
    EXPECT_EQ(platform.MessageTexts(), QStringList{Unfinished + ConfirmText(LeftEntry)});
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "I/O error 27."); // EFBIG: the file may grow no further
    EXPECT_EQ(ReadBytes("voklog.txt"), log);
    EXPECT_EQ(ReadBytes(RecordName), stopped);

    platform.WhileMessageShown = {};
    platform.Messages.clear();
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_EQ(platform.MessageTexts(), QStringList{Unfinished + ConfirmText(LeftEntry)});
    EXPECT_EQ(ReadBytes("voklog.txt"), log + LeftEntry.toStdString() + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "567");
}

struct BadRecordCase {
    const char* Name;
    std::string Text;
};

class BadRecordTest : public FormsFixture, public ::testing::WithParamInterface<BadRecordCase> {};

// A record that cannot be read is reported once and moved aside, never over an earlier one;
// later calls are kept again.
TEST_P(BadRecordTest, IsMovedAsideOnceAndLaterCallsAreKept) {
    // An earlier voklog.call.bad already exists, so the bad record must go to a new name with a .1
    // suffix and leave the old file unchanged.
    const std::string bad = GetParam().Text;
    WriteLogWithUnits({});
    WriteBytes("voklog.call.bad", "an earlier one");
    WriteBytes(RecordName, bad);
    platform.Args = {"start"};
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_TRUE(platform.Messages.empty());
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0],
              "'voklog.call' is not a valid call record and was moved to 'voklog.call.bad.1'");
    EXPECT_EQ(ReadBytes("voklog.call.bad.1"), bad);
    EXPECT_EQ(ReadBytes("voklog.call.bad"), "an earlier one");
    EXPECT_TRUE(Form1().Timer1->isActive()) << "the program starts normally";
    EXPECT_EQ(RecordOnDisk(), StartedAtTen40(0)) << "the new call is kept";
    Form1().StopButton->click();
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    // The status line reads its figures without the moved file.
    EXPECT_EQ(StatusLineText(ReadCallStatus(platform.BootClock)), "600 Voks left (10:00)")
        << "the status passes over the moved record";

    // The next start has nothing to report.
    platform.Errors.clear();
    platform.Args.clear();
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_TRUE(platform.Errors.empty());
}

// The cases are a truncated record, a record of version 3 with an added state field, and an
// elapsed figure too large to read.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecordCase{"HalfARecord", "half a record"},
        BadRecordCase{"NewerFormat", "VokTimer call 3\t2026-12-14T21:00:00\tMon\t14/12/26\t"
                                     "21:00:00\tEvening\t5000\t125000\tstate=running\r\n"},
        BadRecordCase{"OverflowingFigures",
                      "VokTimer call 1\t2026-12-14T21:00:00\tMon\t14/12/26\t21:00:00\tEvening"
                      "\t5000\t999999999999999999\r\n"}),
    [](const auto& tested) { return std::string(tested.param.Name); });

// The program ended while logging a call: the record was marked with the entry's place in the
// log, then the program was killed before the append, or after it and before the record was
// removed. The next start logs the call exactly once, on a line of its own where the log's text
// ends, whatever ended the text.
struct KilledCase {
    const char* Name;
    bool Appended;       // the entry reached the log before the kill
    DialogAnswer Answer; // to the offer, if the call is offered
    int EntriesAfter;    // of the call, in the log
    std::string Ending;  // the log's bytes after its one entry of 10 units
    const char* VoksLeft;
};

// gtest prints the case's name in failure messages instead of its raw bytes.
void PrintTo(const KilledCase& c, std::ostream* out) {
    *out << c.Name;
}

class KilledWhileLoggingTest : public FormsFixture,
                               public ::testing::WithParamInterface<KilledCase> {};

// The callback throws this to stop AppendLogLine after the record is marked, as a kill would,
// before any byte is appended.
struct KilledBeforeTheAppend {};

TEST_P(KilledWhileLoggingTest, TheCallIsLoggedOnceWhateverTheAnswer) {
    const KilledCase& c = GetParam();
    WriteLogWithUnits({10});
    // Ending is appended after the log's single entry to build the log the killed program left.
    const std::string before = ReadBytes("voklog.txt") + c.Ending;
    WriteBytes("voklog.txt", before);
    CallRecord record = Stopped(LeftOnMondayEvening());
    WriteCallRecord(RecordName, record);
    const std::string entry = LeftEntry.toStdString();
    // As Stop and the start-up offer do, up to the kill.
    if (c.Appended) {
        ASSERT_TRUE(LogCallEntry(RecordName, record, "voklog.txt", entry));
    } else {
        // The callback gets the offset in the log where the entry will go and records it in the
        // record before the throw.
        EXPECT_THROW(AppendLogLine("voklog.txt", entry,
                                   [&](std::int64_t at) {
                                       MarkCallBeingLogged(RecordName, record, at, entry);
                                       throw KilledBeforeTheAppend{};
                                   }),
                     KilledBeforeTheAppend);
    }
    ASSERT_EQ(RecordOnDisk()->State, CallState::Logging);
    platform.Answers = {c.Answer};
    StartProgram();
    Fire(Form1().Timer2);
    // A call whose entry already reached the log is finished without asking; otherwise it is
    // offered once.
    EXPECT_EQ(platform.MessageTexts().size(), c.Appended ? 0 : 1) << "offered unless logged";
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_FALSE(std::filesystem::exists(RecordName));
    const std::string log = ReadBytes("voklog.txt");
    int entries = 0;
    // Each copy of the entry must begin a line, so the two bytes before it must be CRLF.
    for (auto at = log.find(entry); at != std::string::npos; at = log.find(entry, at + 1)) {
        ++entries;
        EXPECT_EQ(log.substr(at - 2, 2), "\r\n") << "on a line of its own";
    }
    EXPECT_EQ(entries, c.EntriesAfter);
    // textEnd is the position of the first byte 26, or the log's end if there is none. Whatever
    // followed it must still end the log after recovery.
    const std::size_t textEnd = std::min(before.find('\x1a'), before.size());
    EXPECT_EQ(log.substr(log.size() - (before.size() - textEnd)), before.substr(textEnd))
        << "what lay after a byte 26 is kept";
    EXPECT_EQ(Form1().VoksLeftDisp->text(), c.VoksLeft);
}

// This line has no break and adds 5 units back: 600 − 10 + 5 − 3 leaves 592.
const std::string NoLineBreak = "-5 refund";
// The 3-unit line after byte 26 is not counted: the Yes cases leave 587, the same as a log without
// it.
const std::string AfterByte26 = "\x1a"
                                "3     Mon   14/12/26   11:00:00   00:01:00\r\n";

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledWhileLoggingTest,
    ::testing::Values(KilledCase{"AfterTheAppend", true, DialogAnswer::Yes, 1, "", "587"},
                      KilledCase{"BeforeTheAppendThenYes", false, DialogAnswer::Yes, 1, "", "587"},
                      KilledCase{"BeforeTheAppendThenNo", false, DialogAnswer::No, 0, "", "590"},
                      KilledCase{"AfterTheAppendToALineWithoutABreak", true, DialogAnswer::Yes, 1,
                                 NoLineBreak, "592"},
                      KilledCase{"BeforeTheAppendToALineWithoutABreakThenYes", false,
                                 DialogAnswer::Yes, 1, NoLineBreak, "592"},
                      KilledCase{"AfterTheAppendBeforeAByte26", true, DialogAnswer::Yes, 1,
                                 AfterByte26, "587"},
                      KilledCase{"BeforeTheAppendBeforeAByte26ThenYes", false, DialogAnswer::Yes, 1,
                                 AfterByte26, "587"},
                      KilledCase{"BeforeTheAppendBeforeAByte26ThenNo", false, DialogAnswer::No, 0,
                                 AfterByte26, "590"}),
    [](const auto& tested) { return std::string(tested.param.Name); });

// A version-1 record has no state field. It is still offered and logged like a running call.
TEST_F(KeptCallTest, ARecordOfTheFirstFormatIsOffered) {
    WriteLogWithUnits({});
    WriteBytes(RecordName, "VokTimer call 1\t2026-12-14T21:00:00\tMon\t14/12/26\t21:00:00\t"
                           "Evening\t5000\t125000\r\n");
    StartProgram();
    Fire(Form1().Timer2);
    EXPECT_EQ(platform.MessageTexts(), QStringList{Unfinished + ConfirmText(LeftEntry)});
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n" + LeftEntry.toStdString() + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(RecordName));
}

// A log line that will not parse fails the start-up tally. The left call is still offered, and No
// removes its record.
TEST_F(KeptCallTest, RecoveryRunsAfterAFailedStartupTally) {
    WriteBytes("voklog.txt", Header + "\r\nbad line\r\n");
    WriteCallRecord(RecordName, LeftOnMondayEvening());
    platform.Answers = {DialogAnswer::No};
    StartProgram();
    Fire(Form1().Timer2);
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(platform.Errors[0], "'bad' is not a valid integer value.");
    EXPECT_EQ(platform.MessageTexts(), QStringList{Unfinished + ConfirmText(LeftEntry)});
    EXPECT_FALSE(std::filesystem::exists(RecordName));
}

} // namespace
} // namespace vok::ui::testing
