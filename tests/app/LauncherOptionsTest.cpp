// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFolder.h"
#include "app/InformationOptions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vok::app {
namespace {

using Option = InformationOption;

// One row of the table: the arguments and the option they must yield.
struct OptionCase {
    std::vector<const char*> Arguments; // after the program's name
    Option Expected;
};

// Matching is exact and case-sensitive. --json only turns Status into StatusJson, on either side
// of it. --history only turns Export into ExportHistory. Where several appear, the rows show Help
// over Version, Version over Plan, Plan over Status, and Status over Export.
TEST(InformationOptionsTest, TheOptionsThatPrintAreFoundAnywhereAndEverythingElseStarts) {
    const OptionCase cases[] = {
        {{}, Option::None},
        {{"start", "min", "x"}, Option::None},
        {{"--json"}, Option::None}, // alone, an option the start options ignore
        {{"--Status"}, Option::None},
        {{"-status"}, Option::None},
        {{"--statusx"}, Option::None},
        {{"--status"}, Option::Status},
        {{"--status", "--json"}, Option::StatusJson},
        {{"--json", "--status"}, Option::StatusJson},
        {{"start", "--status"}, Option::Status},
        {{"--status", "--version"}, Option::Version},
        {{"--version", "--help"}, Option::Help},
        {{"--plan"}, Option::Plan},
        {{"--status", "--plan", "--json"}, Option::Plan},
        {{"--plan", "--version"}, Option::Version},
        {{"--Plan"}, Option::None},
        {{"x", "--help"}, Option::Help},
        {{"--history"}, Option::None},
        {{"--Export"}, Option::None},
        {{"--export"}, Option::Export},
        {{"start", "--export", "--json"}, Option::Export},
        {{"--history", "--export"}, Option::ExportHistory},
        {{"--export", "--status"}, Option::Status},
        {{"--export", "--history", "--help"}, Option::Help},
    };
    for (const OptionCase& c : cases) {
        // argv is built as main receives it: the program's name first, then the row's arguments.
        std::vector<const char*> argv{"VokTimer"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        // A failure names the row by its first argument, or by "no arguments".
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "no arguments");
        EXPECT_EQ(InformationOptionOf(static_cast<int>(argv.size()), argv.data()), c.Expected);
    }
    // A zero argc with a null argv must still give None.
    EXPECT_EQ(InformationOptionOf(0, nullptr), Option::None);
}

// A null field means the variable is unset. A nullopt Expected means no folder can be found.
struct FolderCase {
    const char* VoktimerDir;
    const char* XdgDataHome;
    const char* Home;
    std::optional<std::string> Expected;
};

// A non-empty VOKTIMER_DIR is used as it stands, even when it is relative ("my calls"). An empty
// one is skipped. XDG_DATA_HOME counts only when it is absolute: an empty value or "x" falls back
// to HOME. With no usable HOME, the result is none.
TEST(DataFolderTest, VoktimerDirThenAnAbsoluteXdgDataHomeThenHome) {
    const FolderCase cases[] = {
        {nullptr, nullptr, "/h", "/h/.local/share/voktimer"},
        {nullptr, "/x", "/h", "/x/voktimer"},
        {nullptr, "", "/h", "/h/.local/share/voktimer"},
        {nullptr, "x", "/h", "/h/.local/share/voktimer"},
        {"my calls", "/x", "/h", "my calls"},
        {"", "/x", "/h", "/x/voktimer"},
        {"/d", nullptr, nullptr, "/d"},
        {nullptr, "/x", nullptr, "/x/voktimer"},
        {nullptr, "x", nullptr, std::nullopt},
        {nullptr, nullptr, "", std::nullopt},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.Expected.value_or("none"));
        EXPECT_EQ(DataFolderPath(c.VoktimerDir, c.XdgDataHome, c.Home), c.Expected);
    }
}

class DataFolderFilesTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the new folder's
    // path. The ReadMe written here is "help text\n", 10 bytes.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vok_app.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        readMe_ = (root_ / "ReadMe.txt").string();
        std::ofstream(readMe_) << "help text\n";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
    std::string readMe_;
};

// nullopt means success. The missing parents are made, a space in a name included, and a folder
// already there succeeds again. A file at the path, or in place of a parent, gives a value.
TEST_F(DataFolderFilesTest, MakesTheFolderAndItsParentsButNotInPlaceOfAFile) {
    const std::string folder = (root_ / "a" / "b c" / "voktimer").string();
    EXPECT_EQ(MakeDataFolder(folder), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(MakeDataFolder(folder), std::nullopt); // already there
    std::ofstream(root_ / "file") << "not a folder";
    EXPECT_NE(MakeDataFolder((root_ / "file").string()), std::nullopt);
    EXPECT_NE(MakeDataFolder((root_ / "file" / "voktimer").string()), std::nullopt);
}

// A first seed copies all 10 bytes. An existing "mine" (4 bytes) is kept and still counts as
// success.
TEST_F(DataFolderFilesTest, SeedsTheReadMeOnlyWhereNothingHasItsName) {
    const auto folder = root_ / "data";
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(SeedReadMe(readMe_, folder.string()));
    EXPECT_EQ(std::filesystem::file_size(folder / "ReadMe.txt"), 10U);

    std::ofstream(folder / "ReadMe.txt") << "mine";
    EXPECT_TRUE(SeedReadMe(readMe_, folder.string()));
    EXPECT_EQ(std::filesystem::file_size(folder / "ReadMe.txt"), 4U);

    // A dangling link is the user's too: nothing is written through it.
    std::filesystem::remove(folder / "ReadMe.txt");
    std::filesystem::create_symlink(root_ / "elsewhere.txt", folder / "ReadMe.txt");
    EXPECT_TRUE(SeedReadMe(readMe_, folder.string()));
    EXPECT_FALSE(std::filesystem::exists(root_ / "elsewhere.txt"));

    // A source that is missing, with a target folder that is absent, gives false.
    EXPECT_FALSE(SeedReadMe((root_ / "missing.txt").string(), (root_ / "other").string()));
}

} // namespace
} // namespace vok::app
