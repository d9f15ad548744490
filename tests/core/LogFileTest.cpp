// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogLines.h"
#include "core/LogTally.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;

using LogFileTest = test::TempFolderTest;

// Every appended line, even an empty one, gets CR LF after it.
TEST_F(LogFileTest, AppendLogLineAddsTheLineAndCrLf) {
    const std::string log = folder_ / "log";
    WriteBytes(log, "Voks\r\n");
    AppendLogLine(log, "2     Mon");
    AppendLogLine(log, "");
    EXPECT_EQ(ReadBytes(log), "Voks\r\n2     Mon\r\n\r\n");
}

// A control byte would split the entry into lines of its own, or (byte 26) end the log's text.
TEST_F(LogFileTest, ALineWithAControlByteIsRefusedAndNothingWritten) {
    const std::string log = folder_ / "log";
    WriteBytes(log, "Voks\r\n");
    // NUL, tab, LF, CR, byte 26, byte 31 and byte 127 are all refused. High bytes such as Latin-1
    // "é", 0x80 and 0xFF are written as they are (see below).
    for (const char byte : {'\0', '\t', '\n', '\r', '\x1a', '\x1f', '\x7f'}) {
        const std::string line = std::string("5     Tue   15/12/26   10:00") + byte + "999 x";
        EXPECT_EQ(ErrorText<VokError>([&] { AppendLogLine(log, line); }),
                  "The entry holds a control character and was not written")
            << int{byte};
    }
    EXPECT_EQ(ReadBytes(log), "Voks\r\n");
    AppendLogLine(log, "5 caf\xe9 \x80\xff ~");
    EXPECT_EQ(ReadBytes(log), "Voks\r\n5 caf\xe9 \x80\xff ~\r\n");
}

TEST_F(LogFileTest, AppendingToAReadOnlyLogRaises) {
    VOK_SKIP_AS_ROOT();
    const std::string log = folder_ / "log";
    WriteBytes(log, "Voks\r\n");
    fs::permissions(log, fs::perms::owner_read);
    EXPECT_EQ(ErrorText<FileError>([&log] { AppendLogLine(log, "2 x"); }), "File access denied");
    EXPECT_EQ(ReadBytes(log), "Voks\r\n");
}

TEST_F(LogFileTest, AppendingToAMissingFileCreatesNothing) {
    const std::string log = folder_ / "log";
    EXPECT_EQ(ErrorText<FileError>([&log] { AppendLogLine(log, "x"); }), "File not found");
    EXPECT_EQ(ErrorText<FileError>([&log] { AppendToFile(log, "x"); }), "File not found");
    // symlink_status is used so that even a dangling link would count. Neither append creates
    // anything at the name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(log)));
}

TEST_F(LogFileTest, AppendingToAFullDiskRaises) {
    const std::string log = folder_ / "log";
    fs::create_symlink("/dev/full", log);
    try {
        AppendLogLine(log, "x");
        ADD_FAILURE() << "no error was raised";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Disk full");
        // Besides the message, the error keeps the system error number ENOSPC.
        EXPECT_EQ(error.ErrorNumber(), ENOSPC);
    }
}

// A line only partly written is taken back: the retried entry then stands once in the log,
// not after a fragment that the tally could count too.
TEST_F(LogFileTest, AnAppendThatStopsPartWayLeavesTheFileAsItWas) {
    const std::string log = folder_ / "log";
    WriteBytes(log, "Voks\r\n");
    std::string error;
    {
        // The file may grow to 10 bytes: the 6 bytes already there plus 4 of the entry. The write
        // therefore stops part way with EFBIG, and the appended bytes must then be gone.
        const test::FileSizeLimit limit(6 + 4);
        error = ErrorText<FileError>([&log] { AppendLogLine(log, "30    Tue   15/12/26"); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(log), "Voks\r\n");
    AppendLogLine(log, "30    Tue   15/12/26");
    EXPECT_EQ(ReadBytes(log), "Voks\r\n30    Tue   15/12/26\r\n");
}

// An entry worth two units, used to check how much the tally moves.
const std::string Entry = "2     Mon   14/12/26   10:00:00   00:00:03"; // two units

struct LayoutCase {
    const char* Name;
    std::string Before;
    std::string After;
};

// Wherever the log's text ends and however its last line ends, the entry lands on a line of
// its own at the end of the text, where the tally counts it, and what lay after a byte 26 stays.
TEST_F(LogFileTest, AnAppendedEntryBeginsALineOfItsOwnWhereTheTextEnds) {
    const std::string e = Entry + "\r\n";
    const std::string h = test::HeaderLine;
    const std::string longTail = "\x1a" + std::string(300, 'z') + "\r\n9 x\r\n";
    // A text that fills the first chunk read but for its last LF, and that of a chunk and a bit.
    const std::string chunkText = h + std::string(LogChunkSize - h.size() - 1, 'x') + "\r";
    // A lone CR counts as a line end, but a lone LF does not, so a CR LF is put in front of the
    // entry there. At a byte 26 the entry goes in before that byte, and everything from the byte
    // on is kept after it.
    const LayoutCase cases[] = {
        {"a last line with its CR LF", h + "-5 refund\r\n", h + "-5 refund\r\n" + e},
        {"a last line without a line break", h + "-5 refund", h + "-5 refund\r\n" + e},
        {"a last line ended by a lone CR", h + "-5 refund\r", h + "-5 refund\r" + e},
        {"a last line ended by a lone LF", h + "-5 refund\n", h + "-5 refund\n\r\n" + e},
        {"a header without its line break", test::Header, h + e},
        {"an empty file", "", e},
        {"byte 26 at the end", h + "\x1a", h + e + "\x1a"},
        {"byte 26 after a line without a line break", h + "-5 x\x1a", h + "-5 x\r\n" + e + "\x1a"},
        {"byte 26 with lines after it", h + "\x1a" + "7 y\r\n\x1a", h + e + "\x1a" + "7 y\r\n\x1a"},
        {"byte 26 with more after it than the entry", h + longTail, h + e + longTail},
        {"byte 26 first", "\x1a" + h, e + "\x1a" + h},
        {"CR LF across two chunks", chunkText + "\n", chunkText + "\n" + e},
        {"byte 26 in the second chunk", chunkText + "\nab\x1a",
         chunkText + "\nab\r\n" + e + "\x1a"},
    };
    const std::string log = folder_ / "log";
    for (const LayoutCase& c : cases) {
        WriteBytes(log, c.Before);
        bool hushed = false;
        const std::int32_t before = TallyExistingLog(log, hushed);
        // The callback must receive this offset, which is where the entry's first byte lands in
        // the resulting file.
        const auto lineBreakBefore = static_cast<std::int64_t>(c.After.find(Entry));
        std::optional<std::int64_t> offset;
        AppendLogLine(log, Entry, [&offset](std::int64_t at) { offset = at; });
        EXPECT_EQ(ReadBytes(log), c.After) << c.Name;
        EXPECT_EQ(offset, lineBreakBefore) << c.Name << ": where the entry begins";
        // The tally must fall by exactly the entry's two units, whatever the layout.
        EXPECT_EQ(before - TallyExistingLog(log, hushed), 2) << c.Name << ": the entry counts";
    }
}

// A disk that fills at any byte of the entry, or of what moves along after it, leaves the log
// as it was; once there is room, the entry is appended once.
TEST_F(LogFileTest, ADiskThatFillsPartWayLeavesTheLogAsItWas) {
    const std::string h = test::HeaderLine;
    const LayoutCase cases[] = {
        {"a last line without a line break", h + "-5 refund", h + "-5 refund\r\n" + Entry + "\r\n"},
        {"byte 26 and more after it", h + "-5 x\r\n\x1a" + "old\r\n",
         h + "-5 x\r\n" + Entry + "\r\n\x1a" + "old\r\n"},
    };
    const std::string log = folder_ / "log";
    for (const LayoutCase& c : cases) {
        WriteBytes(log, c.Before);
        // Every room short of the full growth is tried, from 0 bytes up, including the bytes after
        // byte 26 that must move along. Each try must fail with EFBIG and restore the original
        // bytes.
        for (std::size_t room = 0; c.Before.size() + room < c.After.size(); ++room) {
            std::string error;
            {
                const test::FileSizeLimit limit(c.Before.size() + room);
                error = ErrorText<FileError>([&log] { AppendLogLine(log, Entry); });
            }
            EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG)) << c.Name << ", room " << room;
            EXPECT_EQ(ReadBytes(log), c.Before) << c.Name << ", room " << room;
        }
        // Once the limit is lifted, a single append produces the expected file, with no leftover
        // fragment.
        AppendLogLine(log, Entry);
        EXPECT_EQ(ReadBytes(log), c.After) << c.Name;
    }
}

TEST_F(LogFileTest, NothingIsWrittenWhenWhatRunsBeforeTheAppendFails) {
    const std::string log = folder_ / "log";
    const std::string bytes = test::HeaderLine + "-5 x\x1a" + "tail";
    WriteBytes(log, bytes);
    // The offset callback runs before anything is written, so when it throws, the log, including
    // its tail after byte 26, stays unchanged.
    EXPECT_THROW(AppendLogLine(log, Entry, [](std::int64_t) { throw FileError(EIO); }), FileError);
    EXPECT_EQ(ReadBytes(log), bytes);
    // Neither a missing log nor a device has a place in its text to tell of.
    bool told = false;
    const auto tell = [&told](std::int64_t) { told = true; };
    EXPECT_THROW(AppendLogLine(folder_ / "gone", Entry, tell), FileError);
    fs::create_symlink("/dev/full", folder_ / "full");
    EXPECT_THROW(AppendLogLine(folder_ / "full", Entry, tell), FileError);
    // The callback is never called when the log is missing or the name leads to a device.
    EXPECT_FALSE(told);
}

// Two programs logging into one folder at once: each entry once and whole, the text after the
// byte 26 kept.
TEST_F(LogFileTest, AppendersAtTheSameTimeEachAddTheirLineWhole) {
    const std::string log = folder_ / "log";
    const std::string tail = "\x1a" + std::string(100, 't');
    WriteBytes(log, test::HeaderLine + "-5 x" + tail);
    static constexpr int Each = 40;
    const auto append = [&log](char who) {
        for (int i = 0; i < Each; ++i) {
            AppendLogLine(log, std::string("1 ") + who + std::to_string(i));
        }
    };
    std::thread first(append, 'a');
    std::thread second(append, 'b');
    first.join();
    second.join();
    const std::string bytes = ReadBytes(log);
    // The text ends at the first byte 26, and every byte from there to the end must equal the
    // original tail.
    const std::size_t textEnd = bytes.find('\x1a');
    ASSERT_NE(textEnd, std::string::npos);
    EXPECT_EQ(bytes.substr(textEnd), tail);
    std::vector<std::string> lines;
    ForEachLine(log, [&lines](std::string_view line) { lines.emplace_back(line); });
    // The count is the header, the "-5 x" line and 40 lines from each writer. This shows that no
    // line was lost, doubled or left outside the text.
    ASSERT_EQ(lines.size(), 2u + 2 * Each);
    for (const char who : {'a', 'b'}) {
        int next = 0;
        for (const std::string& line : lines) {
            // Character 2 names the writer. Each writer's numbers must appear in its own order,
            // from 0 to Each - 1.
            if (line.size() > 2 && line[2] == who) {
                EXPECT_EQ(line, std::string("1 ") + who + std::to_string(next)) << "in order";
                ++next;
            }
        }
        EXPECT_EQ(next, Each) << who;
    }
}

// CreateLog writes the header and CR LF, and cuts away any longer old content.
TEST_F(LogFileTest, CreateLogEmptiesAnExistingFile) {
    const std::string log = folder_ / "log";
    CreateLog(log, "Head");
    EXPECT_EQ(ReadBytes(log), "Head\r\n");
    WriteBytes(log, "a much longer old text\r\n");
    CreateLog(log, "Head");
    EXPECT_EQ(ReadBytes(log), "Head\r\n");
}

// All 256 byte values go through unchanged, with no line-end translation.
TEST_F(LogFileTest, WritesBytesAsTheyAre) {
    const std::string file = folder_ / "file";
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    WriteNewFile(file, bytes);
    AppendToFile(file, "\n");
    EXPECT_EQ(ReadBytes(file), bytes + "\n");
}

// The name itself is what counts: a dangling link exists, while a name under a missing folder does
// not.
TEST_F(LogFileTest, NameExistsForAnythingWithTheName) {
    WriteBytes(folder_ / "file", "");
    fs::create_directory(folder_ / "folder");
    fs::create_symlink(folder_ / "nothing", folder_ / "dangling");
    EXPECT_TRUE(NameExists(folder_ / "file"));
    EXPECT_TRUE(NameExists(folder_ / "folder"));
    EXPECT_TRUE(NameExists(folder_ / "dangling"));
    EXPECT_FALSE(NameExists(folder_ / "nothing"));
    EXPECT_FALSE(NameExists(folder_ / "nothing/file"));
}

// Read returns how many bytes it filled, and 0 at the end. Opening a missing file throws
// FileError.
TEST_F(LogFileTest, InputFileReadsToTheEnd) {
    WriteBytes(folder_ / "file", "abcdef");
    InputFile input(folder_ / "file");
    char buffer[4];
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string_view(buffer, 4), "abcd");
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string_view(buffer, 2), "ef");
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 0u);
    EXPECT_THROW(InputFile(folder_ / "nothing"), FileError);
}

} // namespace
} // namespace vok
