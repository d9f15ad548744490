// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogCsv.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LogEntry.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vok {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::HeaderLine;
using test::ReadBytes;
using test::WriteBytes;

const CivilDate Today{2026, 12, 16};

// A field is quoted only when it holds a comma, a double quote, a CR or an LF, and inner quotes
// are doubled. Valid UTF-8 passes through unchanged. Any other text, including a surrogate or an
// overlong form, is converted byte by byte as Latin-1, and quoting is decided after that
// conversion.
TEST(CsvFieldTest, QuotedOnlyWhenItMustBeAndAlwaysUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"voklog.txt", "voklog.txt"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lone\nLF", "\"lone\nLF\""},
        {"caf\xe9", "caf\xc3\xa9"},                   // Latin-1
        {"caf\xc3\xa9", "caf\xc3\xa9"},               // UTF-8 already
        {"\xe2\x82\xac", "\xe2\x82\xac"},             // the euro sign in UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"}, // a surrogate is no UTF-8
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},             // nor an overlong form
        {"\xff,", "\"\xc3\xbf,\""},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(CsvField(text), field) << text;
    }
}

// Runs in a fresh folder as the working folder, as the export does.
class LogCsvTest : public test::TempFolderTest {
protected:
    // The working folder is switched to the temp folder, because the sources are named relative to
    // it, and the destructor switches it back.
    LogCsvTest() : previous_(fs::current_path()) { fs::current_path(folder_.Path()); }
    ~LogCsvTest() override { fs::current_path(previous_); }

    // Joins every piece that WriteLogCsv hands to the callback into one string.
    static std::string Csv(const std::vector<CsvSource>& sources) {
        std::string text;
        WriteLogCsv(sources, Today, [&text](std::string_view piece) { text.append(piece); });
        return text;
    }

private:
    fs::path previous_;
};

const std::string Log = HeaderLine + TimedEntry("12", "Tue", "01/12/26", "09:00:00", "00:05:10") +
                        "\r\n" + ManualEntry("10", "", "03/12/26", "10:00", "5") + "\r\n" +
                        "-30 refund\r\n" + "5 a call from the office\r\nhush\r\n" +
                        TimedEntry("2", "Thu", "31/12/26", "23:59:30", "00:01:10") + "\r\n" +
                        TimedEntry("1", "Fri", "01/01/27", "00:00:00", "00:00:20") + "\r\n" +
                        ManualEntry("4", "Tue", "01/12/26", "9.05", "2") + "\r\n" +
                        "\r\nVoks Used = 4\r\n";
// The columns are date, start, kind, length in seconds, units, line number and source name. For
// example, the entered call of 5 minutes is 300 seconds. Undated lines leave the date, start and
// length columns empty.
const std::string LogRows = "2026-12-01,2026-12-01T09:00:00,timed,310,12,2,voklog.txt\r\n"
                            "2026-12-03,2026-12-03T10:00:00,entered,300,10,3,voklog.txt\r\n"
                            ",,undated,,-30,4,voklog.txt\r\n"
                            ",,undated,,5,5,voklog.txt\r\n"
                            "2026-12-31,2026-12-31T23:59:30,timed,70,2,7,voklog.txt\r\n"
                            "2027-01-01,2027-01-01T00:00:00,timed,20,1,8,voklog.txt\r\n"
                            "2026-12-01,,entered,120,4,9,voklog.txt\r\n";

// An empty log still exports the header row.
TEST_F(LogCsvTest, ARowForEveryCountedLine) {
    WriteBytes("voklog.txt", Log);
    EXPECT_EQ(Csv(LogCsvSources(false)), std::string(CsvHeaderRow) + LogRows);
    WriteBytes("voklog.txt", "");
    EXPECT_EQ(Csv(LogCsvSources(false)), CsvHeaderRow);
}

// With the history: every kept period, oldest first, an old log that is not kept before them
// all, and the log last.
TEST_F(LogCsvTest, WithTheHistory) {
    WriteBytes("voklog.txt", Log);
    // With no history folder, the sources are just the log.
    EXPECT_EQ(LogCsvSources(true), (std::vector<CsvSource>{{"voklog.txt", "voklog.txt"}}));

    fs::create_directory("history");
    const std::string november = HeaderLine +
                                 TimedEntry("20", "Mon", "02/11/26", "10:00:00", "00:10:00") +
                                 "\r\n\r\nVoks Used = 20\r\n";
    WriteBytes("history/voklog-2026-11-30.txt", november);
    WriteBytes("history/voklog-2026-10-31.txt", HeaderLine + "7 by hand\r\n");
    WriteBytes("voklog.old", HeaderLine + ManualEntry("3", "Wed", "30/09/26", "20:00", "3"));
    EXPECT_EQ(
        Csv(LogCsvSources(true)),
        std::string(CsvHeaderRow) +
            "2026-09-30,2026-09-30T20:00:00,entered,180,3,2,voklog.old\r\n"
            ",,undated,,7,2,history/voklog-2026-10-31.txt\r\n"
            "2026-11-02,2026-11-02T10:00:00,timed,600,20,2,history/voklog-2026-11-30.txt\r\n" +
            LogRows);

    // voklog.old now has the same bytes as the November period, so it is dropped. That leaves
    // three sources, with October first.
    WriteBytes("voklog.old", november); // kept: not exported twice
    EXPECT_EQ(LogCsvSources(true).size(), 3u);
    EXPECT_EQ(LogCsvSources(true).front().Name, "history/voklog-2026-10-31.txt");
}

// Nothing is written when any file does not tally or cannot be read, wherever it stands.
TEST_F(LogCsvTest, ABadLineAnywhereWritesNothing) {
    WriteBytes("voklog.txt", Log);
    WriteBytes("bad.txt", HeaderLine + "5 x\r\nnope x\r\n");
    const std::vector<CsvSource> sources = {{"voklog.txt", "voklog.txt"}, {"bad.txt", "bad.txt"}};
    // The counter stays at 0 through both failures, which shows that every source is read before
    // any piece is handed out.
    int pieces = 0;
    EXPECT_EQ(ErrorText<ConversionError>(
                  [&] { WriteLogCsv(sources, Today, [&pieces](std::string_view) { ++pieces; }); }),
              "'nope' is not a valid integer value");
    EXPECT_EQ(ErrorText<FileError>([&] {
                  WriteLogCsv({{"voklog.txt", "voklog.txt"}, {"gone.txt", "gone.txt"}}, Today,
                              [&pieces](std::string_view) { ++pieces; });
              }),
              "File not found");
    EXPECT_EQ(pieces, 0);

    // A folder named voklog.old together with a file named history makes listing the sources raise
    // a FileError.
    fs::create_directory("voklog.old");
    WriteBytes("history", "a file");
    EXPECT_EQ(ErrorText<FileError>([] { LogCsvSources(true); }), "I/O error 20");
}

// A log past the first piece comes in several, which together are the whole text; a long log
// whose units left pass the 32-bit range still exports.
TEST_F(LogCsvTest, ALongLogComesInPieces) {
    std::string log = HeaderLine;
    std::string rows(CsvHeaderRow);
    for (int i = 0; i < 3000; ++i) {
        log += TimedEntry("2147483647", "Mon", "14/12/26", "10:00:00", "00:00:30") + "\r\n";
        rows += "2026-12-14,2026-12-14T10:00:00,timed,30,2147483647," + std::to_string(i + 2) +
                ",voklog.txt\r\n";
    }
    WriteBytes("voklog.txt", log);
    std::vector<std::size_t> sizes;
    std::string text;
    WriteLogCsv(LogCsvSources(false), Today, [&](std::string_view piece) {
        sizes.push_back(piece.size());
        text.append(piece);
    });
    EXPECT_EQ(text, rows);
    // The text must arrive in more than one callback call.
    EXPECT_GT(sizes.size(), 1u);
}

TEST_F(LogCsvTest, WrittenToAFileWholeOrNotAtAll) {
    WriteBytes("voklog.txt", Log);
    WriteLogCsvFile("export.csv", LogCsvSources(false), Today);
    EXPECT_EQ(ReadBytes("export.csv"), std::string(CsvHeaderRow) + LogRows);

    WriteBytes("voklog.txt", Log + "nope x\r\n");
    // A failed export leaves the earlier export.csv exactly as it was.
    EXPECT_THROW(WriteLogCsvFile("export.csv", LogCsvSources(false), Today), ConversionError);
    EXPECT_EQ(ReadBytes("export.csv"), std::string(CsvHeaderRow) + LogRows);

    WriteBytes("voklog.txt", Log);
    fs::create_directory("folder.csv");
    EXPECT_THROW(WriteLogCsvFile("folder.csv", LogCsvSources(false), Today), FileError);
    // The failed writes leave no extra file behind in the folder.
    EXPECT_EQ(folder_.Names(),
              (std::vector<std::string>{"export.csv", "folder.csv", "voklog.txt"}));
    // /dev/full makes writes fail with no space left, which is reported as "Disk full".
    fs::create_symlink("/dev/full", "full.csv");
    EXPECT_EQ(
        ErrorText<FileError>([] { WriteLogCsvFile("full.csv", LogCsvSources(false), Today); }),
        "Disk full");
}

} // namespace
} // namespace vok
