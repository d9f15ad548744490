// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"

#include "TestSupport.h"
#include "core/CallLock.h"
#include "core/Errors.h"
#include "core/LogFile.h"
#include "core/LogTally.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vok {
namespace {

using test::TempFolder;

const CallRecord Monday{DateTime::FromParts({2026, 12, 14}, 10 * MsPerHour + 5 * MsPerSecond),
                        "Mon",
                        "14/12/26",
                        "10:00:05",
                        Band::Daytime,
                        123'456,
                        61'000};
const std::string MondayLine =
    "VokTimer call 2\t2026-12-14T10:00:05\tMon\t14/12/26\t10:00:05\tDaytime"
    "\t123456\t61000\tstate=running\r\n";
// As the first release wrote it, which a program upgraded mid-call must still read.
const std::string FirstFormatLine =
    "VokTimer call 1\t2026-12-14T10:00:05\tMon\t14/12/26\t10:00:05\tDaytime\t123456\t61000\r\n";

CallRecord InState(CallState state, std::int64_t entryOffset = 0, std::string entry = {}) {
    CallRecord record = Monday;
    record.State = state;
    record.EntryOffset = entryOffset;
    record.Entry = std::move(entry);
    return record;
}

TEST(CallRecordTest, IsOneLineThatReadsBackAsTheSameRecord) {
    EXPECT_EQ(CallRecordText(Monday), MondayLine);
    EXPECT_EQ(ParseCallRecord(MondayLine, "r"), Monday);
    EXPECT_EQ(ParseCallRecord(FirstFormatLine, "r"), Monday) << "a running call";
    CallRecord evening = Monday;
    evening.Rate = Band::Evening;
    evening.Day = "";
    evening.StartTime = "10 00"; // a start time the user edited is kept as shown
    EXPECT_EQ(ParseCallRecord(CallRecordText(evening), "r"), evening);
}

// A call timed by a plan of the user's own keeps it in the record, to be charged by it to its
// end; one timed by the built-in plan is written as before.
TEST(CallRecordTest, KeepsThePlanTheCallIsChargedBy) {
    CallRecord perSecond = Monday;
    perSecond.CallPlan =
        ParsePlan("allowance = 1000\n[blocks]\nseconds = 1\nminimum_seconds = 60\n");
    const std::string line = CallRecordText(perSecond);
    EXPECT_EQ(line, MondayLine.substr(0, MondayLine.size() - 2) +
                        "\tplan=" + PlanLineText(perSecond.CallPlan) + "\r\n");
    EXPECT_EQ(ParseCallRecord(line, "r"), perSecond);
    EXPECT_EQ(ParseCallRecord(line, "r").CallPlan.BlockSeconds, 1);
    EXPECT_EQ(CallRecordText(Monday).find("plan="), std::string::npos);
    EXPECT_EQ(ParseCallRecord(MondayLine, "r").CallPlan, Plan{});
    for (const std::string bad : {"plan=", "plan={allowance = 0}", "plan={alowance = 600}",
                                  "plan=600", "plan={allowance = 600"}) {
        SCOPED_TRACE(bad);
        const std::string badLine =
            MondayLine.substr(0, MondayLine.size() - 2) + "\t" + bad + "\r\n";
        EXPECT_EQ(test::ErrorText<ConversionError>([&badLine] { ParseCallRecord(badLine, "r"); }),
                  "'r' is not a valid call record");
    }
}

// A call the phone stack started keeps its source; one timed by hand is written as before, so
// that a record without the field, an older program's, reads as a hand call.
TEST(CallRecordTest, KeepsWhoStartedTheTiming) {
    struct SourceCase {
        CallSource Source;
        const char* Field; // after state=, or nothing
    };
    const SourceCase cases[] = {
        {CallSource::Hand, ""},
        {CallSource::Modem, "\tsource=modem"},
        {CallSource::Calls, "\tsource=calls"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.Field);
        CallRecord record = Monday;
        record.Source = c.Source;
        std::string line = MondayLine;
        line.insert(line.size() - 2, c.Field);
        EXPECT_EQ(CallRecordText(record), line);
        EXPECT_EQ(ParseCallRecord(line, "r"), record);
        // Wherever it stands among the named fields, and beside a stopped state.
        record.State = CallState::Stopped;
        EXPECT_EQ(ParseCallRecord(CallRecordText(record), "r"), record);
    }
    std::string hand = MondayLine;
    hand.insert(hand.size() - 2, "\tsource=hand");
    EXPECT_EQ(ParseCallRecord(hand, "r"), Monday);
    for (const std::string bad : {"source=", "source=Modem", "source=sip", "source=modem "}) {
        std::string line = MondayLine;
        line.insert(line.size() - 2, "\t" + bad);
        EXPECT_THROW(ParseCallRecord(line, "r"), ConversionError) << bad;
    }
}

// The desktop's switches are not the call's: a record keeps its tariff alone, and a record of an
// earlier release, whose plan held the panel's switch, reads as it did.
TEST(CallRecordTest, KeepsNoSwitchOfTheDesktop) {
    const std::string monday = MondayLine.substr(0, MondayLine.size() - 2);
    const struct {
        const char* Plan;
        std::string Line;
    } written[] = {
        {"tray = false\n", MondayLine},
        {"tray = false\n[phone]\nwatch = true\nincoming = false\n", MondayLine},
        {"tray = false\nallowance = 1000\n[phone]\nwatch = true\n",
         monday + "\tplan=" + PlanLineText(ParsePlan("allowance = 1000\n")) + "\r\n"},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.Plan);
        CallRecord record = Monday;
        record.CallPlan = ParsePlan(c.Plan);
        EXPECT_EQ(CallRecordText(record), c.Line);
    }
    const std::string builtInPeak = "peak = {days = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", \"Fri\"], "
                                    "from = \"08:00\", to = \"18:00\", units = 2}, offpeak = "
                                    "{units = 1}, blocks = {seconds = 60, minimum_seconds = 0, "
                                    "free_seconds = 0}";
    Tariff nineHundred;
    nineHundred.Allowance = 900;
    nineHundred.CueSecondsBefore = 5;
    const struct {
        std::string Plan;
        Tariff Expected;
    } earlier[] = {
        {"{allowance = 600, warn_below = 10, " + builtInPeak + ", tray = false}", Tariff{}},
        {"{allowance = 900, warn_below = 10, " + builtInPeak +
             ", tray = false, cue = {seconds_before = 5}}",
         nineHundred},
    };
    for (const auto& c : earlier) {
        SCOPED_TRACE(c.Plan);
        const CallRecord record = ParseCallRecord(monday + "\tplan=" + c.Plan + "\r\n", "r");
        EXPECT_EQ(record.CallPlan, c.Expected);
        EXPECT_EQ(CallRecordText(record).find("tray"), std::string::npos);
    }
}

TEST(CallRecordTest, SaysWhereTheCallIsOnItsWayToTheLog) {
    const std::string placed = MondayLine.substr(0, MondayLine.find("\tstate="));
    const struct {
        CallRecord Record;
        std::string Named;
    } cases[] = {
        {InState(CallState::Running), "\tstate=running"},
        {InState(CallState::Stopped), "\tstate=stopped"},
        {InState(CallState::Logging, 1234, "4     Mon   14/12/26   10:00:05   00:01:01"),
         "\tstate=logging\tlogSize=1234\tentry=4     Mon   14/12/26   10:00:05   00:01:01"},
        // An entry holding "=" is read up to the line's end.
        {InState(CallState::Logging, 0, "a=b"), "\tstate=logging\tlogSize=0\tentry=a=b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallRecordText(c.Record), placed + c.Named + "\r\n");
        EXPECT_EQ(ParseCallRecord(CallRecordText(c.Record), "r"), c.Record) << c.Named;
    }
    // Named fields come in any order, and one the program does not know is skipped.
    EXPECT_EQ(ParseCallRecord(placed + "\tcolour=x\tentry=e\tlogSize=7\tstate=logging\r\n", "r"),
              InState(CallState::Logging, 7, "e"));
    // Only a record being logged keeps its place in the log.
    EXPECT_EQ(ParseCallRecord(placed + "\tstate=stopped\tlogSize=7\r\n", "r"),
              InState(CallState::Stopped));
    CallRecord logging = InState(CallState::Logging, 7, "10\t5");
    EXPECT_THROW(CallRecordText(logging), ConversionError);
}

TEST(CallRecordTest, RefusesToKeepAFieldWithAControlCharacter) {
    for (const char* text : {"10:00\t05", "10:00\r\n999 x", "\x1a"}) {
        CallRecord record = Monday;
        record.StartTime = text;
        EXPECT_THROW(CallRecordText(record), ConversionError) << text;
    }
}

TEST(CallRecordTest, AnythingButOneWellFormedLineIsNotARecord) {
    const auto replaced = [](std::string_view from, std::string_view to) {
        std::string line = MondayLine;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    const std::string first = FirstFormatLine;
    const auto firstReplaced = [&first](std::string_view from, std::string_view to) {
        std::string line = first;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    const std::string cases[] = {
        "",
        // A newer format, or a first-format record with named fields.
        "VokTimer call 3" + MondayLine.substr(15),
        firstReplaced("\r\n", "\tstate=stopped\r\n"),
        firstReplaced("\t61000", ""),
        replaced("\tstate=running", ""),
        replaced("running", "paused"),
        replaced("state=running", "state=running\tstate=stopped"),
        replaced("state=running", "state=logging\tlogSize=12"),
        replaced("state=running", "state=logging\tentry=x"),
        replaced("state=running", "state=logging\tlogSize=-1\tentry=x"),
        replaced("state=running", "state=running\tnoName"),
        replaced("state=running", "state=running\t=x"),
        // Figures that fit the field but overflow the units worked out from them.
        replaced("61000", "999999999999999999"),
        replaced("\t61000", ""),
        replaced("\t61000", "\t61000\t1"),
        replaced("Daytime", "daytime"),
        replaced("2026-12-14", "2026-02-30"),
        replaced("T10:00:05", "T24:00:05"),
        replaced("123456", "-5"),
        replaced("61000", "+61000"),
        replaced("61000", "99999999999999999999"),
        replaced("Mon", "M\x01n"),
        replaced("\r\n", "\r\nsecond line\r\n"),
        MondayLine + std::string(5000, 'x'),
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(
            {
                try {
                    ParseCallRecord(text, "voklog.call");
                } catch (const ConversionError& error) {
                    EXPECT_EQ(error.Message(), "'voklog.call' is not a valid call record");
                    throw;
                }
            },
            ConversionError)
            << text;
    }
    // A line end may be missing or a bare LF, as an editor may leave it.
    EXPECT_EQ(ParseCallRecord(MondayLine.substr(0, MondayLine.size() - 2), "r"), Monday);
    EXPECT_EQ(ParseCallRecord(replaced("\r\n", "\n"), "r"), Monday);
}

TEST(CallRecordTest, IsWrittenReadAndRemovedInItsFolder) {
    TempFolder folder;
    const std::string path = folder / "voklog.call";
    EXPECT_EQ(ReadCallRecord(path), std::nullopt);
    WriteCallRecord(path, Monday);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"voklog.call"});
    EXPECT_EQ(ReadCallRecord(path), Monday);
    RemoveCallRecord(path);
    RemoveCallRecord(path); // already gone
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

TEST(CallRecordTest, ReadingAFolderOrADanglingLinkRaises) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
    EXPECT_THROW(ReadCallRecord(folder / "folder"), FileError);
    EXPECT_THROW(ReadCallRecord(folder / "dangling"), FileError);
}

TEST(CallRecordTest, ABadRecordIsMovedAsideNeverOverAnEarlierOne) {
    TempFolder folder;
    const std::string path = folder / "voklog.call";
    for (const char* expected : {"voklog.call.bad", "voklog.call.bad.1", "voklog.call.bad.2"}) {
        test::WriteBytes(path, expected);
        EXPECT_EQ(MoveBadCallRecordAside(path), folder / expected);
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"voklog.call.bad", "voklog.call.bad.1",
                                                        "voklog.call.bad.2"}));
    for (const std::string& name : folder.Names()) {
        EXPECT_EQ(test::ReadBytes(folder / name), name) << "each kept as it was";
    }
}

TEST(CallRecordTest, ABeingLoggedRecordKnowsWhetherItsEntryReachedTheLog) {
    TempFolder folder;
    const std::string log = folder / "voklog.txt";
    const std::string record = folder / "voklog.call";
    const std::string header = test::HeaderLine;
    const std::string entry = "4     Mon   14/12/26   10:00:05   00:01:01";
    test::WriteBytes(log, header);
    CallRecord call = InState(CallState::Stopped);
    WriteCallRecord(record, call);
    const auto end = static_cast<std::int64_t>(header.size());
    ASSERT_TRUE(MarkCallBeingLogged(record, call, end, entry));
    EXPECT_EQ(call, InState(CallState::Logging, end, entry));
    EXPECT_EQ(ReadCallRecord(record), call);

    const struct {
        const char* Name;
        std::string Log;
        std::int64_t BytesSeen;
        bool Logged;
    } cases[] = {
        {"not appended yet", header, INT64_MAX, false},
        {"appended", header + entry + "\r\n", INT64_MAX, true},
        {"appended, more lines after", header + entry + "\r\n5 x\r\n", INT64_MAX, true},
        {"appended after the reader's last byte", header + entry + "\r\n",
         static_cast<std::int64_t>(header.size() + entry.size() + 1), false},
        {"half appended", header + entry, INT64_MAX, false},
        {"another line in its place", header + "5 x\r\n" + entry + "\r\n", INT64_MAX, false},
    };
    for (const auto& c : cases) {
        test::WriteBytes(log, c.Log);
        EXPECT_EQ(CallEntryIsLogged(call, log, c.BytesSeen), c.Logged) << c.Name;
    }
    EXPECT_FALSE(CallEntryIsLogged(InState(CallState::Stopped), log)) << "not being logged";
}

TEST(CallRecordTest, ARecordThatCannotBeMarkedIsRemovedBeforeTheAppend) {
    TempFolder folder;
    // A folder in the record's place cannot be written or removed: nothing may be appended.
    std::filesystem::create_directories(folder.Path() / "voklog.call" / "inside");
    CallRecord call = InState(CallState::Stopped);
    EXPECT_THROW(MarkCallBeingLogged(folder / "voklog.call", call, 0, "x"), FileError);
    // A record that cannot be written but can be removed goes before the append.
    std::filesystem::remove_all(folder / "voklog.call");
    std::filesystem::create_symlink("/dev/full", folder / "voklog.call");
    EXPECT_FALSE(MarkCallBeingLogged(folder / "voklog.call", call, 0, "x"));
    EXPECT_FALSE(NameExists(folder / "voklog.call"));
}

// Stops an append at the moment the program would be killed after marking its record.
struct KilledBeforeTheAppend {};

// The entry goes where the log's text ends, which need not be the log's end; the record's mark
// names that place, so that a start after a kill knows whether the entry got there.
TEST(CallRecordTest, TheMarkNamesWhereTheEntryLands) {
    TempFolder folder;
    const std::string log = folder / "voklog.txt";
    const std::string record = folder / "voklog.call";
    const std::string entry = "4     Mon   14/12/26   10:00:05   00:01:01";
    const auto header = static_cast<std::int64_t>(test::HeaderLine.size());
    const std::int64_t refund = 9; // "-5 refund"
    const struct {
        const char* Name;
        std::string Log;
        std::int64_t EntryOffset;
    } cases[] = {
        {"a last line with its line break", test::HeaderLine, header},
        {"a last line without one", test::HeaderLine + "-5 refund", header + refund + 2},
        {"text ended by byte 26", test::HeaderLine + "\x1a", header},
        {"byte 26 and more after it", test::HeaderLine + "-5 refund\x1a" + entry + "\r\n",
         header + refund + 2},
    };
    for (const auto& c : cases) {
        // Killed after the mark, before the append: the entry is not there.
        test::WriteBytes(log, c.Log);
        CallRecord call = InState(CallState::Stopped);
        WriteCallRecord(record, call);
        EXPECT_THROW(AppendLogLine(log, entry,
                                   [&](std::int64_t at) {
                                       MarkCallBeingLogged(record, call, at, entry);
                                       throw KilledBeforeTheAppend{};
                                   }),
                     KilledBeforeTheAppend)
            << c.Name;
        EXPECT_EQ(test::ReadBytes(log), c.Log) << c.Name;
        EXPECT_EQ(ReadCallRecord(record), InState(CallState::Logging, c.EntryOffset, entry))
            << c.Name;
        EXPECT_FALSE(CallEntryIsLogged(*ReadCallRecord(record), log)) << c.Name;
        // Killed after the append, before the record went: the entry is there, once.
        call = InState(CallState::Stopped);
        WriteCallRecord(record, call);
        EXPECT_TRUE(LogCallEntry(record, call, log, entry)) << c.Name;
        EXPECT_EQ(ReadCallRecord(record), InState(CallState::Logging, c.EntryOffset, entry))
            << c.Name;
        EXPECT_TRUE(CallEntryIsLogged(*ReadCallRecord(record), log)) << c.Name;
    }
}

// The status counts a call being logged from its record unless the tally it read holds the
// entry: a tally read before the entry took the place of a byte 26 must not count it as logged.
TEST(CallRecordTest, ATallyReadBeforeTheEntryWasPlacedDoesNotHoldIt) {
    TempFolder folder;
    const std::string log = folder / "voklog.txt";
    const std::string record = folder / "voklog.call";
    const std::string entry = "4     Mon   14/12/26   10:00:05   00:01:01";
    test::WriteBytes(log, test::HeaderLine + "\x1a" + std::string(2 * entry.size(), 'o'));
    bool hushed = false;
    const TalliedLog before = TallyExistingLogBytes(log, hushed);
    CallRecord call = InState(CallState::Stopped);
    WriteCallRecord(record, call);
    ASSERT_TRUE(LogCallEntry(record, call, log, entry));
    EXPECT_FALSE(CallEntryIsLogged(call, log, before.BytesRead));
    const TalliedLog after = TallyExistingLogBytes(log, hushed);
    EXPECT_EQ(before.VoksLeft - after.VoksLeft, 4);
    EXPECT_TRUE(CallEntryIsLogged(call, log, after.BytesRead));
}

// A failed append leaves the call where the next start offers it, also when the disk that
// refused the line refused the record's mark first.
TEST(CallRecordTest, AFailedAppendLeavesTheRecordOnOffer) {
    TempFolder folder;
    const std::string log = folder / "voklog.txt";
    const std::string record = folder / "voklog.call";
    const std::string entry = "4     Mon   14/12/26   10:00:05   00:01:01";
    const CallRecord stopped = InState(CallState::Stopped);
    const std::string stoppedText = CallRecordText(stopped);

    CallRecord call = stopped;
    WriteCallRecord(record, call);
    EXPECT_EQ(test::ErrorText<FileError>([&] { LogCallEntry(record, call, log, entry); }),
              "File not found");
    EXPECT_EQ(test::ReadBytes(record), stoppedText) << "a missing log: no mark";

    // The disk takes the stopped record but not the longer marked one, nor the line.
    const std::string logBytes = test::HeaderLine + std::string(stoppedText.size(), 'x') + "\r\n";
    test::WriteBytes(log, logBytes);
    std::string error;
    {
        const test::FileSizeLimit limit(stoppedText.size() + 1);
        error = test::ErrorText<FileError>([&] { LogCallEntry(record, call, log, entry); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(test::ReadBytes(record), stoppedText) << "kept again after the failed mark";
    EXPECT_EQ(test::ReadBytes(log), logBytes);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"voklog.call", "voklog.txt"}));
}

// Several programs take and let go of the lock as fast as they can: never two at once.
TEST(CallLockTest, IsNeverHeldByTwoProgramsAtOnce) {
    TempFolder folder;
    const std::string path = folder / "voklog.call.lock";
    struct Shared {
        std::atomic<int> Holders;
        std::atomic<int> Overlaps;
        std::atomic<int> Takes;
        std::atomic<int> Ready;
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    constexpr int Programs = 4;
    constexpr int Rounds = 2000;
    std::vector<pid_t> children;
    for (int program = 0; program < Programs; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            shared->Ready.fetch_add(1);
            while (shared->Ready.load() < Programs) {
            }
            for (int round = 0; round < Rounds; ++round) {
                CallLock lock;
                if (!lock.TryAcquire(path)) {
                    continue;
                }
                if (shared->Holders.fetch_add(1) != 0) {
                    shared->Overlaps.fetch_add(1);
                }
                shared->Takes.fetch_add(1);
                ::usleep(20);
                shared->Holders.fetch_sub(1);
                lock.Release();
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(shared->Overlaps.load(), 0);
    EXPECT_GT(shared->Takes.load(), 0);
    ::munmap(memory, sizeof(Shared));
}

TEST(CallLockTest, IsSeenHeldFromOutsideUntilReleasedOrTheProgramEnds) {
    TempFolder folder;
    const std::string path = folder / "voklog.call.lock";
    EXPECT_FALSE(CallLockIsHeld(path));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{}); // looking creates nothing
    {
        CallLock lock;
        ASSERT_TRUE(lock.TryAcquire(path));
        EXPECT_TRUE(CallLockIsHeld(path));
        CallLock second;
        EXPECT_FALSE(second.TryAcquire(path));
        EXPECT_FALSE(second.Held());
        lock.Release();
        EXPECT_FALSE(CallLockIsHeld(path));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    }
    // A program that dies holding the lock lets it go.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CallLock lock;
        if (!lock.TryAcquire(path)) {
            ::_exit(1);
        }
        ::_exit(CallLockIsHeld(path) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(CallLockIsHeld(path));
    CallLock again;
    EXPECT_TRUE(again.TryAcquire(path));
}

} // namespace
} // namespace vok
