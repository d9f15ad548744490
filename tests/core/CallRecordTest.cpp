// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"

#include "TestSupport.h"
#include "core/CallLock.h"
#include "core/Errors.h"

#include <gtest/gtest.h>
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
    "VokTimer call 1\t2026-12-14T10:00:05\tMon\t14/12/26\t10:00:05\tDaytime\t123456\t61000\r\n";

TEST(CallRecordTest, IsOneLineThatReadsBackAsTheSameRecord) {
    EXPECT_EQ(CallRecordText(Monday), MondayLine);
    EXPECT_EQ(ParseCallRecord(MondayLine, "r"), Monday);
    CallRecord evening = Monday;
    evening.Rate = Band::Evening;
    evening.Day = "";
    evening.StartTime = "10 00"; // a start time the user edited is kept as shown
    EXPECT_EQ(ParseCallRecord(CallRecordText(evening), "r"), evening);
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
    const std::string cases[] = {
        "",
        "VokTimer call 2" + MondayLine.substr(15),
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
