// SPDX-License-Identifier: GPL-3.0-or-later
// The state file: its text, what a reader takes from it, and the files that cannot be it.
#include "core/StateFile.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vok {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Both dates set and no other lines. BothText is the exact bytes written for it: the version line
// first, then newPeriodAnswered before paceNoticeDay, each line ended by CR LF.
const ProgramState Both{CivilDate{2027, 1, 1}, CivilDate{2027, 1, 9}, {}};
const std::string BothText =
    "VokTimer state 1\r\nnewPeriodAnswered=2027-01-01\r\npaceNoticeDay=2027-01-09\r\n";

class StateFileTest : public test::TempFolderTest {
protected:
    // Each test's path lies in a fresh folder of its own, so no file is there until the test makes
    // one.
    std::string path_ = folder_ / "voktimer.state";
};

TEST_F(StateFileTest, WritesTheVersionLineAndEachValueSet) {
    WriteStateFile(path_, Both);
    EXPECT_EQ(ReadBytes(path_), BothText);
    EXPECT_EQ(ReadStateFile(path_), Both);
    // A date that is not set is left out altogether, not written with an empty value.
    WriteStateFile(path_, ProgramState{std::nullopt, CivilDate{2026, 12, 31}, {}});
    EXPECT_EQ(ReadBytes(path_), "VokTimer state 1\r\npaceNoticeDay=2026-12-31\r\n");
    WriteStateFile(path_, ProgramState{});
    EXPECT_EQ(ReadBytes(path_), "VokTimer state 1\r\n");
}

TEST_F(StateFileTest, NoFileIsAnEmptyState) {
    EXPECT_EQ(ReadStateFile(path_), ProgramState{});
    EXPECT_FALSE(std::filesystem::exists(path_)) << "reading makes nothing";
}

// A later release may note more: its names are skipped on reading and kept on writing.
TEST_F(StateFileTest, NamesItDoesNotKnowAreKeptAsTheyAre) {
    // The reader takes a lone LF as well as CR LF and skips the blank line; lines with names it
    // does not know are kept whole, in the order they came.
    WriteBytes(path_, "VokTimer state 1\nwindowAt=10,20\r\npaceNoticeDay=2027-01-09\n\n"
                      "newPeriodAnswered=2027-01-01\r\nnote=a=b\r\n");
    ProgramState state = ReadStateFile(path_);
    EXPECT_EQ(state.NewPeriodAnswered, (CivilDate{2027, 1, 1}));
    EXPECT_EQ(state.PaceNoticeDay, (CivilDate{2027, 1, 9}));
    EXPECT_EQ(state.OtherLines, (std::vector<std::string>{"windowAt=10,20", "note=a=b"}));
    state.PaceNoticeDay = CivilDate{2027, 1, 10};
    WriteStateFile(path_, state);
    // On writing, the known names come first in their fixed order, then the kept lines as read,
    // each ended by CR LF, whatever the order and line ends of the file read.
    EXPECT_EQ(ReadBytes(path_), "VokTimer state 1\r\nnewPeriodAnswered=2027-01-01\r\n"
                                "paceNoticeDay=2027-01-10\r\nwindowAt=10,20\r\nnote=a=b\r\n");
}

TEST(StateFileTextTest, ATextOfAnotherKindIsRefused) {
    // Every text here must fail: an empty one, a wrong first line or version, a blank line before
    // the version line, a line with no '=', an empty name or value, an impossible date, a year not
    // of four digits, a month or day not of two, a minus sign and a trailing space.
    const char* const texts[] = {
        "",
        "garbage\r\n",
        "VokTimer state 2\r\n",
        "VokTimer call 2\r\n",
        "\r\nVokTimer state 1\r\n",
        "VokTimer state 1\r\nno value here\r\n",
        "VokTimer state 1\r\n=2027-01-01\r\n",
        "VokTimer state 1\r\nnewPeriodAnswered=\r\n",
        "VokTimer state 1\r\nnewPeriodAnswered=2027-02-30\r\n",
        "VokTimer state 1\r\nnewPeriodAnswered=27-01-01\r\n",
        "VokTimer state 1\r\npaceNoticeDay=2027-1-009\r\n",
        "VokTimer state 1\r\npaceNoticeDay=-027-01-01\r\n",
        "VokTimer state 1\r\npaceNoticeDay=2027-01-01 \r\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(test::ErrorText<ConversionError>([text] { ParseStateFile(text, "x.state"); }),
                  "'x.state' is not a valid state file");
    }
}

TEST_F(StateFileTest, AFileThatCannotBeReadRaisesItsError) {
    // A folder at the path makes both reading and writing raise FileError.
    std::filesystem::create_directory(path_);
    EXPECT_THROW(ReadStateFile(path_), FileError) << "a folder in its place";
    EXPECT_THROW(WriteStateFile(path_, Both), FileError);
    std::filesystem::remove(path_);
    // One byte over 64 KiB is refused as a ConversionError, not as a FileError.
    WriteBytes(path_, std::string(64 * 1024 + 1, 'x'));
    EXPECT_THROW(ReadStateFile(path_), ConversionError) << "larger than any it writes";
    // A FIFO at the path is refused by its kind, with a message naming the path.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(test::ErrorText<FileError>([this] { ReadStateFile(folder_ / "fifo"); }),
              "'" + (folder_ / "fifo") + "' is not a regular file");
}

TEST_F(StateFileTest, AnUnreadableFileRaisesAccessDenied) {
    VOK_SKIP_AS_ROOT();
    WriteBytes(path_, BothText);
    // Mode 0200 leaves the owner able to write but not read; root would pass that check, hence the
    // skip above.
    ASSERT_EQ(::chmod(path_.c_str(), 0200), 0);
    EXPECT_EQ(test::ErrorText<FileError>([this] { ReadStateFile(path_); }), "File access denied");
}

} // namespace
} // namespace vok
