// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

namespace vok::ui::testing {
namespace {

using LogResetTest = FormsFixture;
using HelpWindowTest = FormsFixture;

const QString AreYouSure = "Are you SURE you want to reset the log file?";
const QString OldLogNotFound = "Old Log file not found";

// The first reset finds no voklog.old, so both messages appear. The closed log gets a "Voks Used"
// line summing its entries (100 + 30 = 130). The fresh log holds only the header, so units left
// return to 600, shown as 10:00.
TEST_F(LogResetTest, KeepsThePeriodAsTheOldLogAndStartsAfresh) {
    WriteLogWithUnits({100, 30});
    const std::string before = ReadBytes("voklog.txt");
    StartProgram();
    Form1().ResetLog->click();
    EXPECT_EQ(platform.MessageTexts(), QStringList({AreYouSure, OldLogNotFound}));
    EXPECT_EQ(platform.Messages[0].Buttons, DialogButtons::YesCancel);
    EXPECT_EQ(ReadBytes("voklog.old"), before + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(ReadBytes("voklog.txt"), Header + "\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
    EXPECT_EQ(Form1().Label10->text(), "10:00");

    // A second period of one 7-unit entry. ResetButton re-tallies it, and the message list is
    // cleared so the next check counts only this reset's dialogs.
    WriteLogWithUnits({7});
    Form1().ResetButton->click();
    platform.Messages.clear();
    Form1().ResetLog->click();
    EXPECT_EQ(platform.MessageTexts(), QStringList({AreYouSure})) << "the old log was there";
    // voklog.old is overwritten with the second period alone, not appended to the first.
    EXPECT_EQ(ReadBytes("voklog.old"),
              Header + "\r\n7     Mon   14/12/26   10:00:00   00:01:00\r\n\r\nVoks Used = 7\r\n");
}

// Each reset also keeps the closing period in history/, named by the day of the reset.
TEST_F(LogResetTest, KeepsEveryPeriodInHistory) {
    // Two resets on either side of a year end. Each history name follows the clock's day at its
    // reset, so the periods land in separate files and the second reset leaves the first file
    // untouched.
    SetClock({2026, 12, 31}, 21, 0);
    WriteLogWithUnits({100, 30});
    StartProgram();
    Form1().ResetLog->click();
    EXPECT_EQ(ReadBytes("history/voklog-2026-12-31.txt"), ReadBytes("voklog.old"));
    WriteLogWithUnits({7});
    SetClock({2027, 1, 1}, 0, 1);
    Form1().ResetLog->click();
    EXPECT_EQ(ReadBytes("history/voklog-2027-01-01.txt"), ReadBytes("voklog.old"));
    EXPECT_EQ(ReadBytes("history/voklog-2026-12-31.txt"),
              Header + "\r\n100     Mon   14/12/26   10:00:00   00:01:00\r\n" +
                  "30     Mon   14/12/26   10:00:00   00:01:00\r\n\r\nVoks Used = 130\r\n");
    EXPECT_TRUE(platform.Errors.empty());
}

// A period that cannot be kept stops the reset: the log and the old log stay as they were.
TEST_F(LogResetTest, APeriodThatCannotBeKeptStopsTheReset) {
    // "history" exists as a plain file, so the folder for the kept period cannot be made. The
    // reset reports one I/O error and leaves voklog.txt, voklog.old and the 570 left (600 − 30) as
    // they were.
    WriteLogWithUnits({30});
    WriteBytes("voklog.old", "old");
    WriteBytes("history", "a file in the folder's place");
    const std::string before = ReadBytes("voklog.txt");
    StartProgram();
    Form1().ResetLog->click();
    EXPECT_EQ(QStringList(platform.Errors.begin(), platform.Errors.end()),
              QStringList({"I/O error 20."}));
    EXPECT_EQ(ReadBytes("voklog.txt"), before);
    EXPECT_EQ(ReadBytes("voklog.old"), "old");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
}

// Cancel on the confirmation ends the reset before any file is touched.
TEST_F(LogResetTest, CancelChangesNoFile) {
    WriteLogWithUnits({30});
    WriteBytes("voklog.old", "old");
    const std::string before = ReadBytes("voklog.txt");
    StartProgram();
    platform.Answers = {DialogAnswer::Cancel};
    Form1().ResetLog->click();
    EXPECT_EQ(ReadBytes("voklog.txt"), before);
    EXPECT_EQ(ReadBytes("voklog.old"), "old");
}

// The summary counts the log at the reset: not the figure of the last tally, which may have
// failed or be out of date.
TEST_F(LogResetTest, TheSummaryCountsTheLogAtTheReset) {
    // The startup tally fails on "ten", so no figure is shown. The log is then rewritten directly,
    // and the reset still sums it afresh to 130 and brings units left back to 600.
    WriteBytes("voklog.txt", Header + "\r\nten units\r\n");
    StartProgram();
    ASSERT_EQ(platform.Errors.size(), 1u) << "the first tally fails";
    WriteLogWithUnits({100, 30}); // mended behind the program's back
    const std::string mended = ReadBytes("voklog.txt");
    Form1().ResetLog->click();
    EXPECT_EQ(ReadBytes("voklog.old"), mended + "\r\nVoks Used = 130\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
}

// The log is spoiled after startup, so the display keeps the 570 from the first tally. The
// confirmation is answered, then the tally inside the reset fails, and both files stay byte for
// byte.
TEST_F(LogResetTest, ALogThatDoesNotTallyStopsTheResetAndNoFileChanges) {
    WriteLogWithUnits({30});
    WriteBytes("voklog.old", "old");
    StartProgram();
    const std::string bad = ReadBytes("voklog.txt") + "ten units\r\n";
    WriteBytes("voklog.txt", bad);
    Form1().ResetLog->click();
    EXPECT_EQ(platform.MessageTexts(), QStringList({AreYouSure}));
    EXPECT_EQ(platform.Errors, std::vector<QString>({"'ten' is not a valid integer value."}));
    EXPECT_EQ(ReadBytes("voklog.txt"), bad);
    EXPECT_EQ(ReadBytes("voklog.old"), "old");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "570");
}

// voklog.txt a link into a synced folder: Reset Log writes the fresh log through the link, and
// keeps the period in files of their own beside it.
TEST_F(LogResetTest, ALinkedLogStaysALink) {
    // voklog.txt is moved into synced/ and replaced by a symlink to it. After the reset the link
    // must still be a link with the header-only log behind it. voklog.old and the history file,
    // dated by the fixture's default day, must be regular files holding the closed period.
    std::filesystem::create_directory("synced");
    WriteLogWithUnits({100, 30});
    const std::string before = ReadBytes("voklog.txt");
    std::filesystem::rename("voklog.txt", "synced/voklog.txt");
    std::filesystem::create_symlink("synced/voklog.txt", "voklog.txt");
    StartProgram();
    Form1().ResetLog->click();
    EXPECT_TRUE(platform.Errors.empty());
    EXPECT_TRUE(std::filesystem::is_symlink("voklog.txt"));
    EXPECT_EQ(ReadBytes("synced/voklog.txt"), Header + "\r\n");
    for (const char* kept : {"voklog.old", "history/voklog-2026-12-15.txt"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kept)))
            << kept;
        EXPECT_EQ(ReadBytes(kept), before + "\r\nVoks Used = 130\r\n") << kept;
    }
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "600");
}

// The ReadMe's CRLF lines show with LF and the blank line kept. Text typed into the memo is
// dropped, because each opening reads the file again.
TEST_F(HelpWindowTest, ShowsVersionAndTheReadMeWithItsEmptyLines) {
    WriteBytes("ReadMe.txt", "VokTimer\r\n\r\nPress Start.\r\n");
    StartProgram();
    Form1().Help->trigger();
    EXPECT_EQ(Form4().windowTitle(), "VokTimer Help");
    EXPECT_EQ(Form4().Label2->text(), "Version : 1.06     Released : 8th January 2001");
    EXPECT_EQ(Form4().Memo1->toPlainText(), "VokTimer\n\nPress Start.\n");
    Form4().Memo1->setPlainText("typed");
    Form4().Button1->click();
    EXPECT_FALSE(Form4().isVisible());
    Form1().Help->trigger();
    EXPECT_EQ(Form4().Memo1->toPlainText(), "VokTimer\n\nPress Start.\n") << "read anew";
}

// An empty ReadMe opens without error and leaves the memo empty.
TEST_F(HelpWindowTest, AnEmptyReadMeLeavesTheMemoEmpty) {
    WriteBytes("ReadMe.txt", "");
    StartProgram();
    Form1().Help->trigger();
    EXPECT_TRUE(Form4().Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(platform.Errors.empty());
}

} // namespace
} // namespace vok::ui::testing
