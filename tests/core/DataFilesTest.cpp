// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataFiles.h"

#include "TestSupport.h"
#include "core/CallStatus.h"
#include "core/LogCsv.h"
#include "core/StatusText.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Every file of the folder, as named from the root.
std::vector<std::string> PathsOf(const DataFiles& files) {
    return {files.LogPath(),      files.OldLogPath(), files.HistoryPath(), files.CallRecordPath(),
            files.CallLockPath(), files.PlanPath(),   files.StatePath(),   files.ReadMePath()};
}

std::vector<std::string> NamesIn(const std::string& root) {
    return {root + "voklog.txt",     root + "voklog.old",       root + "history",
            root + "voklog.call",    root + "voklog.call.lock", root + "vokplan.toml",
            root + "voktimer.state", root + "ReadMe.txt"};
}

// Every file lies beside the log, the working folder's when the log's path names no folder.
TEST(DataFilesTest, EveryFileIsNamedFromOneRoot) {
    const struct {
        DataFiles Files;
        std::string Root;
    } cases[] = {
        {DataFiles(), ""},
        {DataFiles::BesideLog("voklog.txt"), ""},
        {DataFiles::BesideLog("/tmp/x/voklog.txt"), "/tmp/x/"},
        {DataFiles::BesideLog("/voklog.txt"), "/"},
        {DataFiles::BesideLog("/data/other.txt"), "/data/"}, // the folder of a log of any name
        {DataFiles("/data"), "/data/"},
        {DataFiles("/data/"), "/data/"},
        {DataFiles("data"), "data/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Root);
        EXPECT_EQ(c.Files.Root(), c.Root);
        EXPECT_EQ(PathsOf(c.Files), NamesIn(c.Root));
    }
}

TEST(HistoryFileNameTest, NamedByTheDayAndTheCopy) {
    EXPECT_EQ(HistoryFileName({2026, 12, 31}), "voklog-2026-12-31.txt");
    EXPECT_EQ(HistoryFileName({2027, 1, 5}, 2), "voklog-2027-01-05-2.txt");
    EXPECT_EQ(HistoryFileName({987, 3, 4}, 11), "voklog-0987-03-04-11.txt");
}

// The status and the export read the folder they are given, every file of it: none from the
// working folder.
TEST(DataFilesTest, TheStatusAndTheExportReadTheirFoldersFilesAlone) {
    const TempFolder folder;
    WriteBytes(folder / "voklog.txt",
               test::HeaderLine + "30    Mon   14/12/26   09:00:00   00:15:00\r\n");
    WriteBytes(folder / "vokplan.toml", "allowance = 1000\n");
    WriteBytes(folder / "voklog.old", test::HeaderLine + "\r\nVoks Used = 0\r\n");
    const DataFiles files(folder.Path().string());
    EXPECT_EQ(StatusLineText(ReadCallStatus(0, files)), "970 Voks left (16:10)");
    const std::vector<CsvSource> sources = LogCsvSources(true, files);
    EXPECT_EQ(sources, (std::vector<CsvSource>{{folder / "voklog.old", "voklog.old"},
                                               {folder / "voklog.txt", "voklog.txt"}}));
}

} // namespace
} // namespace vok
