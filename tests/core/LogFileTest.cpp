// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;

using LogFileTest = test::TempFolderTest;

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
        const test::FileSizeLimit limit(6 + 4);
        error = ErrorText<FileError>([&log] { AppendLogLine(log, "30    Tue   15/12/26"); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(log), "Voks\r\n");
    AppendLogLine(log, "30    Tue   15/12/26");
    EXPECT_EQ(ReadBytes(log), "Voks\r\n30    Tue   15/12/26\r\n");
}

TEST_F(LogFileTest, CreateLogEmptiesAnExistingFile) {
    const std::string log = folder_ / "log";
    CreateLog(log, "Head");
    EXPECT_EQ(ReadBytes(log), "Head\r\n");
    WriteBytes(log, "a much longer old text\r\n");
    CreateLog(log, "Head");
    EXPECT_EQ(ReadBytes(log), "Head\r\n");
}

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
