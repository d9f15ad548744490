// SPDX-License-Identifier: GPL-3.0-or-later
// The writers that replace the log whole: none replaces a log that changed since it was read,
// and each writes through a link to its target.
#include "core/LogRewrite.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::HeaderLine;
using test::ReadBytes;
using test::WriteBytes;

const CivilDate ResetDay{2027, 1, 2};
const std::string December =
    TimedEntry("38", "Thu", "31/12/26", "23:59:00", "00:19:00") + "\r\n"; // closes
const std::string January =
    TimedEntry("2", "Fri", "01/01/27", "00:00:00", "00:00:30") + "\r\n"; // kept by the split
const std::string Log = HeaderLine + December + January;
// What another program (or the user) does to the log between the read and the replacement.
struct Change {
    const char* What;
    std::function<void(const std::string& log)> Make;
    std::string After; // the log's bytes once changed
};
const std::string Appended = Log + TimedEntry("4", "Sat", "02/01/27", "10:40:00", "00:01:05");
const Change Changes[] = {
    {"an entry appended by another program",
     [](const std::string& log) {
         AppendLogLine(log, TimedEntry("4", "Sat", "02/01/27", "10:40:00", "00:01:05"));
     },
     Appended + "\r\n"},
    {"a figure edited, the size kept",
     [](const std::string& log) {
         std::string edited = Log;
         edited[HeaderLine.size()] = '9';
         WriteBytes(log, edited);
     },
     [] {
         std::string edited = Log;
         edited[HeaderLine.size()] = '9';
         return edited;
     }()},
    {"the last entry taken out",
     [](const std::string& log) { WriteBytes(log, HeaderLine + December); }, HeaderLine + December},
};

class LogRewriteTest : public test::TempFolderTest {
protected:
    std::string LogPath() const { return folder_ / "voklog.txt"; }
};

TEST_F(LogRewriteTest, AnUnchangedLogIsRewritten) {
    WriteBytes(LogPath(), Log);
    const std::string read = WholeFileBytes(LogPath());
    EXPECT_EQ(read, Log);
    RewriteLog(LogPath(), read, HeaderLine + "5 new\r\n");
    EXPECT_EQ(ReadBytes(LogPath()), HeaderLine + "5 new\r\n");
}

TEST_F(LogRewriteTest, AChangedLogIsLeftAsItIs) {
    for (const Change& change : Changes) {
        WriteBytes(LogPath(), Log);
        const std::string read = WholeFileBytes(LogPath());
        change.Make(LogPath());
        EXPECT_EQ(test::ErrorText<LogChangedError>(
                      [&] { RewriteLog(LogPath(), read, HeaderLine + "5 new\r\n"); }),
                  "The log file has changed since it was read, and was left as it is")
            << change.What;
        EXPECT_EQ(ReadBytes(LogPath()), change.After) << change.What;
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{"voklog.txt"})
            << change.What << ": no temporary file left";
    }
}

// A log that went meanwhile held nothing to lose: the text is written anew.
TEST_F(LogRewriteTest, ALogRemovedMeanwhileIsWrittenAnew) {
    WriteBytes(LogPath(), Log);
    const std::string read = WholeFileBytes(LogPath());
    fs::remove(LogPath());
    RewriteLog(LogPath(), read, HeaderLine);
    EXPECT_EQ(ReadBytes(LogPath()), HeaderLine);
}

// The reset in each of its forms, to be changed between its two steps.
struct ResetKind {
    const char* What;
    bool WithHistory;
    std::optional<CivilDate> KeepFrom;
    std::string NewLog; // after a reset of Log
    std::string OldLog;
};
const ResetKind Resets[] = {
    {"Reset Log", false, std::nullopt, HeaderLine, Log + "\r\nVoks Used = 40\r\n"},
    {"Reset Log keeping history", true, std::nullopt, HeaderLine, Log + "\r\nVoks Used = 40\r\n"},
    {"the new period's split", true, CivilDate{2027, 1, 1}, HeaderLine + January,
     HeaderLine + December + "\r\nVoks Used = 38\r\n"},
};

class ResetOverAChangedLogTest : public test::TempFolderTest {
protected:
    std::string LogPath() const { return folder_ / "voklog.txt"; }
    std::string OldLog() const { return folder_ / "voklog.old"; }
    std::string History() const { return folder_ / "history"; }

    PreparedReset Prepare(const ResetKind& kind) {
        const auto history =
            kind.WithHistory ? std::optional(PeriodHistory{History(), ResetDay}) : std::nullopt;
        return PreparedReset(
            LogPath(), OldLog(), test::Header, [] {}, history, kind.KeepFrom);
    }
};

TEST_F(ResetOverAChangedLogTest, EachResetRefusesALogChangedSinceItWasRead) {
    for (const ResetKind& kind : Resets) {
        for (const Change& change : Changes) {
            const std::string what = std::string(kind.What) + ", " + change.What;
            fs::remove_all(History());
            WriteBytes(OldLog(), "older period\r\n");
            WriteBytes(LogPath(), Log);
            PreparedReset reset = Prepare(kind);
            change.Make(LogPath());
            EXPECT_THROW(reset.PutInPlace(), LogChangedError) << what;
            EXPECT_EQ(ReadBytes(LogPath()), change.After) << what;
            EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n") << what;
            EXPECT_FALSE(NameExists(History())) << what << ": the copy is taken back";
        }
        // Made ready and put in place with nothing between, the reset is done.
        WriteBytes(LogPath(), Log);
        EXPECT_EQ(Prepare(kind).PutInPlace().has_value(), kind.WithHistory) << kind.What;
        EXPECT_EQ(ReadBytes(LogPath()), kind.NewLog) << kind.What;
        EXPECT_EQ(ReadBytes(OldLog()), kind.OldLog) << kind.What;
    }
}

TEST_F(ResetOverAChangedLogTest, NothingIsLeftBesideTheLogOnceRefused) {
    WriteBytes(OldLog(), "older period\r\n");
    WriteBytes(LogPath(), Log);
    {
        PreparedReset reset = Prepare(Resets[2]);
        Changes[0].Make(LogPath());
        EXPECT_THROW(reset.PutInPlace(), LogChangedError);
    }
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"voklog.old", "voklog.txt"}));
}

// voklog.txt a link into a synced folder: every reset writes the link's target, and the old
// log and the history copy are files of their own beside the link.
TEST_F(ResetOverAChangedLogTest, ALinkedLogStaysALinkAndItsTargetIsWritten) {
    const fs::path synced = folder_.Path() / "synced";
    fs::create_directory(synced);
    const std::string target = (synced / "voklog.txt").string();
    fs::create_symlink("synced/voklog.txt", LogPath());
    for (const ResetKind& kind : Resets) {
        fs::remove_all(History());
        WriteBytes(target, Log);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        const std::optional<std::string> copy = Prepare(kind).PutInPlace();
        EXPECT_TRUE(fs::is_symlink(LogPath())) << kind.What;
        EXPECT_EQ(fs::read_symlink(LogPath()), "synced/voklog.txt") << kind.What;
        EXPECT_EQ(ReadBytes(target), kind.NewLog) << kind.What;
        EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << kind.What << ": the target keeps its mode";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(OldLog()))) << kind.What;
        EXPECT_EQ(ReadBytes(OldLog()), kind.OldLog) << kind.What;
        if (kind.WithHistory) {
            ASSERT_TRUE(copy) << kind.What;
            EXPECT_EQ(fs::path(*copy).parent_path(), History()) << kind.What;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*copy))) << kind.What;
            EXPECT_EQ(ReadBytes(*copy), kind.OldLog) << kind.What;
        }
        EXPECT_EQ(test::NamesIn(synced), std::vector<std::string>{"voklog.txt"})
            << kind.What << ": nothing left beside the target";
    }
}

// Another program's append in progress: it holds the log's lock while it writes. A rewrite
// that replaced the log then would send the entry into a file no reader sees again.
TEST_F(ResetOverAChangedLogTest, NoRewriteWhileAnAppendIsUnderWay) {
    const std::string entry = TimedEntry("4", "Sat", "02/01/27", "10:40:00", "00:01:05");
    const struct {
        const char* What;
        std::function<void(const std::string& read)> Rewrite;
    } rewrites[] = {
        {"the call log window's save",
         [this](const std::string& read) { RewriteLog(LogPath(), read, HeaderLine); }},
        {"the new period's split", [this](const std::string&) { Prepare(Resets[2]).PutInPlace(); }},
        {"the call log window's save over a changed log, on purpose",
         [this](const std::string&) { ReplaceLog(LogPath(), HeaderLine); }},
    };
    for (const auto& rewrite : rewrites) {
        WriteBytes(OldLog(), "older period\r\n");
        WriteBytes(LogPath(), Log);
        const std::string read = WholeFileBytes(LogPath());
        AppendLogLine(LogPath(), entry, [&](std::int64_t) {
            EXPECT_EQ(test::ErrorText<FileError>([&] { rewrite.Rewrite(read); }),
                      "The log file is being written by another program")
                << rewrite.What;
        });
        EXPECT_EQ(ReadBytes(LogPath()), Log + entry + "\r\n") << rewrite.What;
        EXPECT_EQ(ReadBytes(OldLog()), "older period\r\n") << rewrite.What;
    }
}

namespace {

// How many of this process's descriptors have the file open.
int TimesOpen(const std::string& path) {
    const fs::path file = fs::canonical(path);
    std::error_code error;
    int times = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        times += fs::read_symlink(fd.path(), error) == file ? 1 : 0;
    }
    return times;
}

} // namespace

// An appender that opened the log and waits for the lock while a rewrite puts a new log in
// its place writes into the new one.
TEST_F(ResetOverAChangedLogTest, AnAppendWaitingForARewriteGoesToTheNewLog) {
    WriteBytes(LogPath(), Log);
    const int held = ::open(LogPath().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    const std::string entry = TimedEntry("4", "Sat", "02/01/27", "10:40:00", "00:01:05");
    std::string failure;
    std::thread appender([&] {
        try {
            AppendLogLine(LogPath(), entry);
        } catch (const VokError& error) {
            failure = error.Message();
        }
    });
    // The appender has the old log open beside the lock's holder: the rewrite's new log takes
    // its place.
    for (int waited = 0; waited < 500 && TimesOpen(LogPath()) < 2; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    WriteBytes(folder_ / "new", HeaderLine);
    fs::rename(folder_ / "new", LogPath());
    ::close(held);
    appender.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadBytes(LogPath()), HeaderLine + entry + "\r\n");
}

} // namespace
} // namespace vok
