// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtomicFileWrite.h"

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
using Names = std::vector<std::string>;

using AtomicFileWriteTest = test::TempFolderTest;

// All 256 byte values must come back unchanged, and an empty text must empty the file. The old,
// longer contents leave no tail, and no temporary file remains beside the file.
TEST_F(AtomicFileWriteTest, ReplacesTheBytesExactly) {
    const std::string file = folder_ / "file";
    WriteBytes(file, "old contents, longer than the new ones and then some more\r\n");
    std::string bytes;
    for (int b = 255; b >= 0; --b) {
        bytes += static_cast<char>(b);
    }
    ReplaceFileContents(file, bytes);
    EXPECT_EQ(ReadBytes(file), bytes);
    ReplaceFileContents(file, "");
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_EQ(folder_.Names(), Names{"file"});
}

TEST_F(AtomicFileWriteTest, KeepsTheFileMode) {
    const std::string file = folder_ / "file";
    // Three modes, one of them executable, each kept across the replacement.
    for (const auto mode : {fs::perms(0640), fs::perms(0755), fs::perms(0600)}) {
        WriteBytes(file, "old");
        fs::permissions(file, mode);
        ReplaceFileContents(file, "new");
        EXPECT_EQ(fs::status(file).permissions(), mode) << static_cast<int>(mode);
        EXPECT_EQ(ReadBytes(file), "new");
    }
}

// "../target" is resolved from the folder "sub" that holds the link, so the chain reaches
// folder_/target. Both links stay links.
TEST_F(AtomicFileWriteTest, LinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(folder_ / "sub");
    WriteBytes(folder_ / "target", "old");
    // A relative link from another folder, through a second link.
    fs::create_symlink("../target", folder_ / "sub/first");
    fs::create_symlink("sub/first", folder_ / "link");
    ReplaceFileContents(folder_ / "link", "new text");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "sub/first"));
    EXPECT_EQ(fs::read_symlink(folder_ / "link"), "sub/first");
    EXPECT_EQ(ReadBytes(folder_ / "target"), "new text");
    EXPECT_EQ(folder_.Names(), (Names{"link", "sub", "target"}));
    EXPECT_EQ(test::NamesIn(folder_.Path() / "sub"), Names{"first"});
}

// The missing target is created through the link, and the link itself stays.
TEST_F(AtomicFileWriteTest, DanglingLinkStaysALinkAndItsTargetIsMade) {
    fs::create_symlink("target", folder_ / "link");
    ReplaceFileContents(folder_ / "link", "new text");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
    EXPECT_EQ(ReadBytes(folder_ / "target"), "new text");
    EXPECT_EQ(folder_.Names(), (Names{"link", "target"}));
}

// A loop of links raises FileError. Both links are unchanged and nothing new is created.
TEST_F(AtomicFileWriteTest, LinksInALoopRaise) {
    fs::create_symlink("b", folder_ / "a");
    fs::create_symlink("a", folder_ / "b");
    EXPECT_THROW(ReplaceFileContents(folder_ / "a", "text"), FileError);
    EXPECT_EQ(fs::read_symlink(folder_ / "a"), "b");
    EXPECT_EQ(folder_.Names(), (Names{"a", "b"}));
}

TEST_F(AtomicFileWriteTest, FailedWriteLeavesTheOldContentsWhole) {
    const std::string file = folder_ / "file";
    const std::string old = "old contents\r\n";
    WriteBytes(file, old);
    fs::create_symlink("file", folder_ / "link");
    // Runs once on the file itself and once through a link to it.
    for (const char* name : {"file", "link"}) {
        {
            // FileSizeLimit caps file growth at two bytes past the old size. The block ends the
            // limit before the file is read back.
            const test::FileSizeLimit limit(old.size() + 2);
            EXPECT_EQ(ErrorText<FileError>(
                          [&] { ReplaceFileContents(folder_ / name, std::string(4096, 'x')); }),
                      "I/O error " + std::to_string(EFBIG))
                << name;
        }
        EXPECT_EQ(ReadBytes(file), old) << name;
        EXPECT_EQ(folder_.Names(), (Names{"file", "link"})) << name << ": no temporary file";
    }
}

// Writing to /dev/full fails with "Disk full". The device is still a character device and the link
// is still a link, so neither was replaced by a regular file.
TEST_F(AtomicFileWriteTest, LinkToAFullDiskRaises) {
    const std::string link = folder_ / "link";
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(ErrorText<FileError>([&link] { ReplaceFileContents(link, "text"); }), "Disk full");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(folder_.Names(), Names{"link"});
}

// A folder at the path raises, and the folder and its contents are untouched.
TEST_F(AtomicFileWriteTest, FolderInPlaceOfTheFileIsLeftAlone) {
    const std::string file = folder_ / "file";
    fs::create_directory(file);
    WriteBytes(folder_ / "file/inside", "kept");
    EXPECT_THROW(ReplaceFileContents(file, "text"), FileError);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(ReadBytes(folder_ / "file/inside"), "kept");
    EXPECT_EQ(folder_.Names(), Names{"file"});
}

// The save may do what a write into the file may do, and no more.
TEST_F(AtomicFileWriteTest, AReadOnlyFileIsLeftAsItIs) {
    // Root bypasses permission bits, so the denial could not happen for root.
    VOK_SKIP_AS_ROOT();
    const std::string file = folder_ / "file";
    WriteBytes(file, "old");
    // Only the owner may read: the file refuses writing even though its folder would allow a new
    // file beside it.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(ErrorText<FileError>([&file] { ReplaceFileContents(file, "new"); }),
              "File access denied");
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(folder_.Names(), Names{"file"});
}

// Where no temporary file can be made beside the file, the text is written into it: in a
// folder that is not writable (only an ordinary user meets that), and beside a name so long
// that the temporary file's name would be too long (root meets that too).
class InPlaceWriteTest : public AtomicFileWriteTest, public ::testing::WithParamInterface<bool> {
protected:
    // With the parameter true, the folder "kept" becomes read-and-enter only, so nothing can be
    // created in it. That case is skipped as root, who can still write there. With false, the file
    // gets a 250-character name.
    void SetUp() override {
        if (ReadOnlyFolder()) {
            VOK_SKIP_AS_ROOT();
        }
        fs::create_directory(folder_ / "kept");
        file_ = (folder_.Path() / "kept" / (ReadOnlyFolder() ? "file" : std::string(250, 'f')))
                    .string();
        WriteBytes(file_, old_);
        fs::permissions(file_, fs::perms(0640));
        if (ReadOnlyFolder()) {
            fs::permissions(folder_ / "kept", fs::perms::owner_read | fs::perms::owner_exec);
        }
    }
    void TearDown() override {
        std::error_code absent; // when skipped
        // The folder's owner rights come back so it can be changed again after the test. The
        // error_code keeps a missing folder from raising.
        fs::permissions(folder_ / "kept", fs::perms::owner_all, absent);
    }

    bool ReadOnlyFolder() const { return GetParam(); }
    std::vector<std::string> KeptNames() const { return test::NamesIn(folder_.Path() / "kept"); }

    const std::string old_ = "old contents\r\n";
    std::string file_;
};

TEST_P(InPlaceWriteTest, WritesTheFileWhereItIs) {
    const Names names = KeptNames();
    // Longer, shorter and empty texts: each must leave exactly its own bytes, mode 0640, and no
    // new names in the folder.
    for (const std::string text : {"longer new contents\r\n", "short", ""}) {
        ReplaceFileContents(file_, text);
        EXPECT_EQ(ReadBytes(file_), text);
        EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0640));
        EXPECT_EQ(KeptNames(), names);
    }
}

// The disk fills up after two more bytes: the growth fails part-way and is taken back.
TEST_P(InPlaceWriteTest, AFailurePartWayLeavesTheOldBytes) {
    // The growth fails with EFBIG part-way, yet the file must read exactly as before and keep its
    // names.
    const Names names = KeptNames();
    std::string error;
    {
        const test::FileSizeLimit limit(old_.size() + 2);
        error =
            ErrorText<FileError>([this] { ReplaceFileContents(file_, std::string(4096, 'x')); });
    }
    EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(file_), old_);
    EXPECT_EQ(KeptNames(), names);
}

// The parameter names each instance: true gives ReadOnlyFolder and false gives NameTooLong.
INSTANTIATE_TEST_SUITE_P(NoTemporaryFile, InPlaceWriteTest, ::testing::Bool(),
                         [](const auto& tested) {
                             return tested.param ? "ReadOnlyFolder" : "NameTooLong";
                         });

} // namespace
} // namespace vok
