// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallStatus.h"

#include "TestSupport.h"
#include "core/CallLock.h"
#include "core/Errors.h"
#include "core/Plan.h"
#include "core/StatusText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

constexpr std::int64_t NowMs = 5'000'000;

CallRecord CallOf(Band rate, std::int64_t elapsedMs) {
    return {DateTime::FromParts({2026, 12, 14}, 10 * MsPerHour),
            "Mon",
            "14/12/26",
            "10:00:00",
            rate,
            NowMs - elapsedMs,
            0};
}

struct FiguresCase {
    std::int32_t VoksLeft;
    Band Rate;
    std::int64_t ElapsedMs;
    const char* Line;
    const char* CallJson;
};

TEST(CallStatusTest, ALiveCallShowsTheUnitsLeftNowAndTheWaitForTheNextVok) {
    const FiguresCase cases[] = {
        {562, Band::Daytime, 4500, "560 Voks left (9:20), call 00:00:04 Daytime, next Vok in 0:56",
         R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", )"
         R"("voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": 56, "stopped": false, "source": "hand"})"},
        // Nothing is charged until the first full second; the wait is rounded down.
        {562, Band::Daytime, 0, "562 Voks left (9:22), call 00:00:00 Daytime, next Vok in 0:01",
         R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 0, "band": "Daytime", )"
         R"("voksUsed": 0, "voksLeftAfter": 562, "nextVokInSeconds": 1, "stopped": false, "source": "hand"})"},
        {562, Band::Daytime, 999, "562 Voks left (9:22), call 00:00:00 Daytime, next Vok in 0:00",
         nullptr},
        {562, Band::Daytime, 1000, "560 Voks left (9:20), call 00:00:01 Daytime, next Vok in 1:00",
         nullptr},
        // The second minute is charged at 61 s.
        {562, Band::Evening, 60'999,
         "561 Voks left (9:21), call 00:01:00 Evening, next Vok in 0:00", nullptr},
        {562, Band::Evening, 61'000,
         "560 Voks left (9:20), call 00:01:01 Evening, next Vok in 1:00",
         R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 61, "band": "Evening", )"
         R"("voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": 60, "stopped": false, "source": "hand"})"},
        // Past the allowance the units left go below zero, as the window shows them.
        {1, Band::Daytime, 61'000, "-3 Voks left (0:-3), call 00:01:01 Daytime, next Vok in 1:00",
         nullptr},
        // A start later than now (a record from elsewhere) counts as just started.
        {562, Band::Evening, -30'000,
         "562 Voks left (9:22), call 00:00:00 Evening, next Vok in 0:01", nullptr},
        {600, Band::Daytime, 25 * 3'600'000 + 30'000,
         "-2402 Voks left (-40:-2), call 25:00:30 Daytime, next Vok in 0:31", nullptr},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const CallStatus status = StatusOf(c.VoksLeft, CallOf(c.Rate, c.ElapsedMs), true, NowMs);
        EXPECT_EQ(StatusLineText(status), c.Line);
        if (c.CallJson != nullptr) {
            EXPECT_EQ(StatusJsonText(status),
                      R"({"voksLeft": )" + std::to_string(c.VoksLeft) +
                          R"(, "hoursMinutes": "9:22", "allowance": 600, "call": )" + c.CallJson +
                          "}");
        }
    }
}

TEST(CallStatusTest, AStoppedCallShowsItsFinalFiguresAndNoWait) {
    struct StoppedCase {
        CallState State;
        std::int64_t ElapsedMs;
        const char* Line;
        const char* CallJson;
    };
    const StoppedCase cases[] = {
        // Stopped at 3 s, polled much later: 3 s and 2 units, however long the box is open.
        {CallState::Stopped, 3'000, "560 Voks left (9:20), call 00:00:03 Daytime, stopped",
         R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 3, "band": "Daytime", )"
         R"("voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": null, "stopped": true, "source": "hand"})"},
        // A recovered 3-minute call being offered, or its entry being appended.
        {CallState::Stopped, 180'000, "556 Voks left (9:16), call 00:03:00 Daytime, stopped",
         nullptr},
        {CallState::Logging, 180'000, "556 Voks left (9:16), call 00:03:00 Daytime, stopped",
         nullptr},
    };
    for (const StoppedCase& c : cases) {
        SCOPED_TRACE(c.Line);
        CallRecord record = CallOf(Band::Daytime, 700'000); // started long before now
        record.State = c.State;
        record.ElapsedMs = c.ElapsedMs;
        const CallStatus status = StatusOf(562, record, true, NowMs);
        EXPECT_EQ(StatusLineText(status), c.Line);
        if (c.CallJson != nullptr) {
            EXPECT_EQ(
                StatusJsonText(status),
                std::string(
                    R"({"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": )") +
                    c.CallJson + "}");
        }
    }
}

// A call is charged by the plan its record keeps, the plan in effect at its Start, and so are
// the figures shown beside it: the plan in effect now counts only without a call.
TEST(CallStatusTest, ALiveCallIsChargedByThePlanOfItsStart) {
    CallRecord call = CallOf(Band::Daytime, 4500);
    call.CallPlan = ParsePlan("[blocks]\nseconds = 30\n");
    const Plan now = ParsePlan("allowance = 1000\n");
    const CallStatus status = StatusOf(562, call, true, NowMs, now);
    // One 30-second block at two units; 560 units buy 280 off-peak minutes; the next block is
    // charged at 31 s.
    EXPECT_EQ(StatusLineText(status),
              "560 Voks left (4:40), call 00:00:04 Daytime, next Vok in 0:26");
    EXPECT_EQ(
        StatusJsonText(status),
        R"({"voksLeft": 562, "hoursMinutes": "4:41", "allowance": 600, "call": )"
        R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", )"
        R"("voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": 26, "stopped": false, "source": "hand"}})");
}

// The JSON says who started the timing; the line is the same for every source.
TEST(CallStatusTest, TheJsonNamesWhoStartedTheTiming) {
    const std::pair<CallSource, const char*> cases[] = {
        {CallSource::Hand, "hand"}, {CallSource::Modem, "modem"}, {CallSource::Calls, "calls"}};
    for (const auto& [source, name] : cases) {
        SCOPED_TRACE(name);
        CallRecord call = CallOf(Band::Daytime, 4500);
        call.Source = source;
        const CallStatus status = StatusOf(562, call, true, NowMs);
        EXPECT_EQ(StatusLineText(status),
                  "560 Voks left (9:20), call 00:00:04 Daytime, next Vok in 0:56");
        EXPECT_EQ(StatusJsonText(status),
                  std::string(R"({"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, )"
                              R"("call": {"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, )"
                              R"("band": "Daytime", "voksUsed": 2, "voksLeftAfter": 560, )"
                              R"("nextVokInSeconds": 56, "stopped": false, "source": ")") +
                      name + "\"}}");
    }
}

TEST(CallStatusTest, WithoutALiveCallOnlyTheUnitsLeftAreShown) {
    for (const auto& record :
         {std::optional<CallRecord>(), std::optional(CallOf(Band::Daytime, 4500))}) {
        const CallStatus status = StatusOf(562, record, false, NowMs);
        EXPECT_EQ(StatusLineText(status), "562 Voks left (9:22)");
        EXPECT_EQ(StatusJsonText(status),
                  R"({"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": null})");
    }
    EXPECT_EQ(StatusLineText(StatusOf(-65, std::nullopt, false, NowMs)), "-65 Voks left (-1:-5)");
}

TEST(CallStatusTest, JsonStringsEscapeWhatJsonCannotHoldAsItIs) {
    EXPECT_EQ(JsonString("9:22"), R"("9:22")");
    EXPECT_EQ(JsonString(R"(say "hi" \ )"), R"("say \"hi\" \\ ")");
    EXPECT_EQ(JsonString(std::string_view("\t\r\n\x1a\x7f\0", 6)),
              R"("\u0009\u000d\u000a\u001a\u007f\u0000")");
    // Bytes above 127 are Latin-1 characters, written in UTF-8.
    EXPECT_EQ(JsonString("caf\xe9 \xff"), "\"caf\xc3\xa9 \xc3\xbf\"");
}

// The status reads the working folder, as the program does.
class CallStatusFolderTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Every name in the folder with its bytes ("/" for a folder).
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const std::string& name : folder_.Names()) {
            contents[name] = std::filesystem::is_directory(name) ? "/"
                             : std::filesystem::is_fifo(name)    ? "|"
                                                                 : test::ReadBytes(name);
        }
        return contents;
    }

private:
    std::filesystem::path previous_;
};

enum class Lock { None, Free, Held };

struct FolderCase {
    const char* Name;
    std::optional<std::string> Log;
    std::optional<std::string> Record;
    Lock LockState;
    const char* Line;           // or, when the status fails,
    const char* Error;          // the error's message
    const char* Fifo = nullptr; // a FIFO in the place of this file
};

const std::string Log562 = test::HeaderLine + "38    Mon   14/12/26   09:00:00   00:19:00\r\n";
const std::string LiveRecord = CallRecordText(CallOf(Band::Daytime, 4500));
const std::string Entry = "2     Mon   14/12/26   10:00:00   00:00:03";

// A call stopped at 3 s; being logged, its entry goes at the end of Log562.
std::string StoppedRecord(CallState state) {
    CallRecord record = CallOf(Band::Daytime, 600'000);
    record.ElapsedMs = 3'000;
    record.State = state;
    if (state == CallState::Logging) {
        record.EntryOffset = static_cast<std::int64_t>(Log562.size());
        record.Entry = Entry;
    }
    return CallRecordText(record);
}

TEST_F(CallStatusFolderTest, ReadsTheLogAndTheRecordAndChangesNothing) {
    const FolderCase cases[] = {
        {"idle", Log562, std::nullopt, Lock::None, "562 Voks left (9:22)", nullptr},
        {"live call", Log562, LiveRecord, Lock::Held,
         "560 Voks left (9:20), call 00:00:04 Daytime, next Vok in 0:56", nullptr},
        {"call ended with its program", Log562, LiveRecord, Lock::Free, "562 Voks left (9:22)",
         nullptr},
        {"record without its lock file", Log562, LiveRecord, Lock::None, "562 Voks left (9:22)",
         nullptr},
        {"lock held, no record yet", Log562, std::nullopt, Lock::Held, "562 Voks left (9:22)",
         nullptr},
        {"empty log", "", std::nullopt, Lock::None, "600 Voks left (10:00)", nullptr},
        {"bad line", Log562 + "bad line\r\n", LiveRecord, Lock::Held, nullptr,
         "'bad' is not a valid integer value"},
        {"missing log", std::nullopt, LiveRecord, Lock::Held, nullptr, "File not found"},
        {"bad record", Log562, "VokTimer call 1\tnonsense\r\n", Lock::Free, nullptr,
         "'voklog.call' is not a valid call record"},
        {"bad record of a live call", Log562, "", Lock::Held, nullptr,
         "'voklog.call' is not a valid call record"},
        // Stop's box is open: the figures stay as stopped.
        {"stopped call", Log562, StoppedRecord(CallState::Stopped), Lock::Held,
         "560 Voks left (9:20), call 00:00:03 Daytime, stopped", nullptr},
        {"stopped call whose program ended", Log562, StoppedRecord(CallState::Stopped), Lock::Free,
         "562 Voks left (9:22)", nullptr},
        // Yes was answered: the call counts in the log once its entry is there, never twice.
        {"being logged", Log562, StoppedRecord(CallState::Logging), Lock::Held,
         "560 Voks left (9:20), call 00:00:03 Daytime, stopped", nullptr},
        {"logged", Log562 + Entry + "\r\n", StoppedRecord(CallState::Logging), Lock::Held,
         "560 Voks left (9:20)", nullptr},
        // A FIFO is refused, never waited on.
        {"FIFO log", std::nullopt, LiveRecord, Lock::Held, nullptr,
         "'voklog.txt' is not a regular file", "voklog.txt"},
        {"FIFO record", Log562, std::nullopt, Lock::Held, nullptr,
         "'voklog.call' is not a regular file", "voklog.call"},
        {"FIFO lock", Log562, LiveRecord, Lock::None, nullptr,
         "'voklog.call.lock' is not a regular file", "voklog.call.lock"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directory(folder_.Path());
        std::filesystem::current_path(folder_.Path());
        if (c.Log) {
            test::WriteBytes("voklog.txt", *c.Log);
        }
        if (c.Record) {
            test::WriteBytes("voklog.call", *c.Record);
        }
        if (c.Fifo != nullptr) {
            ASSERT_EQ(::mkfifo(c.Fifo, 0644), 0);
        }
        CallLock lock;
        if (c.LockState == Lock::Free) {
            test::WriteBytes("voklog.call.lock", "");
        } else if (c.LockState == Lock::Held) {
            ASSERT_TRUE(lock.TryAcquire("voklog.call.lock"));
        }
        const auto before = Contents();
        ::alarm(10); // a status that waits on a FIFO ends the test rather than hang it
        if (c.Line != nullptr) {
            EXPECT_EQ(StatusLineText(ReadCallStatus(NowMs)), c.Line);
        } else {
            EXPECT_EQ(test::ErrorText<VokError>([] { ReadCallStatus(NowMs); }), c.Error);
        }
        ::alarm(0);
        EXPECT_EQ(Contents(), before);
        if (c.LockState == Lock::Free) {
            // Looking did not take the lock.
            CallLock again;
            EXPECT_TRUE(again.TryAcquire("voklog.call.lock"));
        }
    }
}

struct PlanFolderCase {
    const char* Name;
    std::optional<std::string> Plan; // vokplan.toml's text
    const char* Line;                // or, when the status fails,
    const char* Error;               // the error's message
    const char* Json;
};

TEST_F(CallStatusFolderTest, CountsByThePlanBesideTheLog) {
    const PlanFolderCase cases[] = {
        {"no plan", std::nullopt, "562 Voks left (9:22)", nullptr,
         R"({"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": null})"},
        {"allowance 1000", "allowance = 1000\nwarn_below = 50\n", "962 Voks left (16:02)", nullptr,
         R"({"voksLeft": 962, "hoursMinutes": "16:02", "allowance": 1000, "call": null})"},
        // A unit buys half an off-peak minute: 562 units, 281 minutes.
        {"30-second blocks", "[blocks]\nseconds = 30\n", "562 Voks left (4:41)", nullptr, nullptr},
        {"bad plan", "\nallowance = 0\n", nullptr,
         "vokplan.toml:2:13: allowance must be a whole number from 1 to 1000000, not 0", nullptr},
        {"misspelt key", "alowance = 500\n", nullptr, "vokplan.toml:1:1: unknown key \"alowance\"",
         nullptr},
    };
    for (const PlanFolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove("vokplan.toml");
        test::WriteBytes("voklog.txt", Log562);
        if (c.Plan) {
            test::WriteBytes("vokplan.toml", *c.Plan);
        }
        const auto before = Contents();
        if (c.Line != nullptr) {
            EXPECT_EQ(StatusLineText(ReadCallStatus(NowMs)), c.Line);
        } else {
            EXPECT_EQ(test::ErrorText<PlanError>([] { ReadCallStatus(NowMs); }), c.Error);
        }
        if (c.Json != nullptr) {
            EXPECT_EQ(StatusJsonText(ReadCallStatus(NowMs)), c.Json);
        }
        EXPECT_EQ(Contents(), before) << "the status never writes the plan";
    }
}

struct MidCallPlanCase {
    const char* Name;
    const char* PlanNow; // vokplan.toml's text once the call has started
    Lock LockState;
    const char* Line; // or, when the status fails, the error's message
    const char* Json;
};

// The plan is edited while a call started under another is timed: the call, the units the log
// leaves beside it and the allowance are all by the call's own plan, as its window shows them.
TEST_F(CallStatusFolderTest, ALiveCallIsShownByItsOwnPlanAfterAPlanEdit) {
    const std::string own = "allowance = 1000\n[blocks]\nseconds = 30\n";
    const char* const ownJson =
        R"({"voksLeft": 962, "hoursMinutes": "8:01", "allowance": 1000, "call": )"
        R"({"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", )"
        R"("voksUsed": 2, "voksLeftAfter": 960, "nextVokInSeconds": 26, "stopped": false, "source": "hand"}})";
    const char* const ownLine = "960 Voks left (8:00), call 00:00:04 Daytime, next Vok in 0:26";
    const MidCallPlanCase cases[] = {
        {"plan edited", "allowance = 300\n", Lock::Held, ownLine, ownJson},
        {"plan removed", nullptr, Lock::Held, ownLine, ownJson},
        {"plan broken", "allowance = 0\n", Lock::Held, ownLine, ownJson},
        // Without a live call the plan read now counts, and a bad one fails.
        {"call ended, plan edited", "allowance = 300\n", Lock::Free, "262 Voks left (4:22)",
         R"({"voksLeft": 262, "hoursMinutes": "4:22", "allowance": 300, "call": null})"},
        {"call ended, plan broken", "allowance = 0\n", Lock::Free,
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not 0", nullptr},
    };
    CallRecord record = CallOf(Band::Daytime, 4500);
    record.CallPlan = ParsePlan(own);
    for (const MidCallPlanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::WriteBytes("voklog.txt", Log562);
        test::WriteBytes("voklog.call", CallRecordText(record));
        std::filesystem::remove("vokplan.toml");
        if (c.PlanNow != nullptr) {
            test::WriteBytes("vokplan.toml", c.PlanNow);
        }
        CallLock lock;
        if (c.LockState == Lock::Held) {
            ASSERT_TRUE(lock.TryAcquire("voklog.call.lock"));
        } else {
            test::WriteBytes("voklog.call.lock", "");
        }
        if (c.Json == nullptr) {
            EXPECT_EQ(test::ErrorText<PlanError>([] { ReadCallStatus(NowMs); }), c.Line);
            continue;
        }
        EXPECT_EQ(StatusLineText(ReadCallStatus(NowMs)), c.Line);
        EXPECT_EQ(StatusJsonText(ReadCallStatus(NowMs)), c.Json);
    }
}

TEST_F(CallStatusFolderTest, APlanThatCannotBeReadCountsNothing) {
    test::WriteBytes("voklog.txt", Log562);
    std::filesystem::create_directory("vokplan.toml");
    EXPECT_THROW(ReadCallStatus(NowMs), FileError);
}

} // namespace
} // namespace vok
