// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"
#include "tests/core/TestSupport.h"
#include "tests/ui/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <optional>

// Every file operation of the program, made to fail in each way a file can fail here, through
// the user's own actions. Each row says what the user is shown and what is on disk afterwards.
//
// Left out, with the reason:
// - The log window's load and the help window's read are one open and one read: a file
//   changed after it was opened is still read whole through the open file, so there is no
//   step to change it between.
// - The log window's Save rows all change the log after the window loaded it and before
//   Save: that is the change between two steps already. Each leaves no entry to lose (the log
//   gone, or something other than a file in its place) or changes only its permissions; a log
//   whose bytes changed meanwhile is asked about first (CallLogWindowTest).
// - A disk that fills part-way matters only where something is written: the reads have no
//   such row. The reset writes the old log and the fresh log in full before either takes its
//   place, so its row is the log's.
// - The reset's last step, renaming the fresh log over the log, cannot be made to fail from
//   outside once the old log's rename went through: the folder took that one. Were it to
//   fail, the error is shown, the period is kept in the old log and in the log as well.

namespace vok::ui::testing {
namespace {

namespace fs = std::filesystem;

enum class Operation {
    Tally,    // Reset: the tally opens and reads the log, creating it when missing
    Stop,     // Stop, answered Yes: the timed entry is appended
    Dialog,   // the add unlogged call dialog's OK, answered Yes: the entry is appended
    Reset,    // Reset Log, answered Yes, with the log failing
    ResetOld, // Reset Log, answered Yes, with the old log failing
    Load,     // View Log: the call log window loads the log
    Save,     // the call log window's "Exit - Save Changes" after an edit
    Help,     // Help: the help window reads the read-me
};

enum class Failure {
    NoFile,
    Folder,   // a folder in the file's place
    Dangling, // a link to "gone.txt", which does not exist
    FullDisk, // a link to /dev/full: writes fail with "Disk full"
    Between,  // the file changes between two steps of the command (see each operation)
    PartWay,  // the disk takes only the first bytes of a write (the file is left in place)
    // Only an ordinary user meets these; as root the rows skip themselves.
    ReadOnly,       // the file may be read but not written
    Unreadable,     // the file may be written but not read
    ReadOnlyFolder, // the working folder: no name in it may be made, removed or renamed
};

bool MeansSomethingOnlyUnprivileged(Failure mode) {
    return mode == Failure::ReadOnly || mode == Failure::Unreadable ||
           mode == Failure::ReadOnlyFolder;
}

// What a name in the working folder holds.
enum class Is {
    Absent,
    Log,    // the log as it was before the command
    OldLog, // the previous period's old log
    Fresh,  // a log holding only the header
    Summed, // the log with the period summary appended
    Saved,  // the log with the user's edit from the call log window
    Folder,
    ToGone, // a link to "gone.txt"
    ToFull, // a link to /dev/full
};

struct DiskAfter {
    Is Log = Is::Log;        // "voklog.txt"
    Is OldLog = Is::OldLog;  // "voklog.old"
    Is Gone = Is::Absent;    // "gone.txt", the dangling link's target
    Is ReadMe = Is::Absent;  // "ReadMe.txt"
    Is History = Is::Absent; // "history", where a reset keeps the closing period
};

struct Row {
    const char* Name;
    Operation Op;
    Failure Mode;
    QStringList Messages; // the message boxes' texts, in order
    QStringList Errors;   // the error reports' texts, in order
    const char* UnitsLeft;
    DiskAfter Disk;
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.Name;
}

const std::string LogName = "voklog.txt";
const std::string OldLogName = "voklog.old";
const std::string ReadMeName = "ReadMe.txt";
const std::string LogBytes = Header + "\r\n30     Mon   14/12/26   10:00:00   00:01:00\r\n";
const std::string OldLogBytes =
    Header + "\r\n12     Mon   07/12/26   09:00:00   00:06:00\r\n\r\nVoks Used = 12\r\n";
const std::string Summary = "\r\nVoks Used = 30\r\n";
const std::string Typed = "-5 credit";

const QString MissingLog = "Warning: Log file does not exist.  Creating New Log.";
const QString AreYouSure = "Are you SURE you want to reset the log file?";
const QString OldLogNotFound = "Old Log file not found";
const QString NotAvailable = "Sorry - Readme.txt file not available";
// Started at 10:40:00 on Tuesday and stopped 65 seconds later, in the Daytime band.
const QString StopEntry = "4     Tue   15/12/26   10:40:00   00:01:05";
// Entered for today: 15 minutes from 20:00, in the Evening band.
const QString DialogEntry = "15    Tue   15/12/26   20:00          15";

const QString AskStop = ConfirmText(StopEntry);
const QString AskDialog = ConfirmText(DialogEntry);

std::string Description(Is is) {
    switch (is) {
    case Is::Absent:
        break;
    case Is::Log:
        return "file: " + LogBytes;
    case Is::OldLog:
        return "file: " + OldLogBytes;
    case Is::Fresh:
        return "file: " + Header + "\r\n";
    case Is::Summed:
        return "file: " + LogBytes + Summary;
    case Is::Saved:
        return "file: " + LogBytes + Typed;
    case Is::Folder:
        return "folder";
    case Is::ToGone:
        return "link to gone.txt";
    case Is::ToFull:
        return "link to /dev/full";
    }
    return {};
}

using Disk = std::map<std::string, std::string>;

Disk Expected(const DiskAfter& after) {
    Disk disk;
    const std::pair<std::string, Is> names[] = {{LogName, after.Log},
                                                {OldLogName, after.OldLog},
                                                {"gone.txt", after.Gone},
                                                {ReadMeName, after.ReadMe},
                                                {"history", after.History}};
    for (const auto& [name, is] : names) {
        if (is != Is::Absent) {
            disk[name] = Description(is);
        }
    }
    return disk;
}

class FileFailureTableTest : public FormsFixture, public ::testing::WithParamInterface<Row> {
protected:
    ~FileFailureTableTest() override { AllowEverything(); }

    // Puts the failure in the file's place.
    static void Break(const std::string& name, Failure mode) {
        switch (mode) {
        case Failure::NoFile:
        case Failure::Between:
            fs::remove_all(name);
            break;
        case Failure::Folder:
            fs::remove_all(name);
            fs::create_directory(name);
            break;
        case Failure::Dangling:
            fs::remove_all(name);
            fs::create_symlink("gone.txt", name);
            break;
        case Failure::FullDisk:
            fs::remove_all(name);
            fs::create_symlink("/dev/full", name);
            break;
        case Failure::PartWay:
            break;
        case Failure::ReadOnly:
            fs::permissions(name, fs::perms::owner_read);
            break;
        case Failure::Unreadable:
            fs::permissions(name, fs::perms::owner_write);
            break;
        case Failure::ReadOnlyFolder:
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
            break;
        }
    }
    // Gives the folder and the files in it back to their owner, to look at and to remove.
    static void AllowEverything() {
        std::error_code ignored;
        fs::permissions(".", fs::perms::owner_all, ignored);
        for (const std::string& name : {LogName, OldLogName}) {
            if (fs::is_regular_file(fs::symlink_status(name, ignored))) {
                fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write, ignored);
            }
        }
    }
    // The user mends the file: whatever is in its place goes and the bytes come back.
    static void Restore(const std::string& name, const std::string& bytes) {
        fs::remove_all(name);
        WriteBytes(name, bytes);
    }
    // From now on, files grow by no more than four bytes past the log's size.
    void FillTheDiskSoon() { diskLimit_.emplace(LogBytes.size() + 4); }

    // Runs while the next message box with this text is open.
    void WhileShowing(const QString& text, const std::function<void()>& act) {
        platform.WhileMessageShown = [text, act](const ScriptedPlatform::Message& message) {
            if (message.Text == text) {
                act();
            }
        };
    }

    // Everything in the working folder, so that a temporary file left behind shows too.
    static Disk DiskNow() {
        Disk disk;
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (entry.is_symlink()) {
                disk[name] = "link to " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                disk[name] = "folder";
            } else {
                disk[name] = "file: " + ReadBytes(name);
            }
        }
        return disk;
    }

    // What the user has been shown and what is on disk, once the failure has happened.
    void CheckAfterFailure() {
        const Row& row = GetParam();
        checked_ = true;
        platform.WhileMessageShown = nullptr;
        diskLimit_.reset();
        AllowEverything();
        EXPECT_EQ(platform.MessageTexts(), row.Messages);
        EXPECT_EQ(QStringList(platform.Errors.begin(), platform.Errors.end()), row.Errors);
        const QString caption = row.Op == Operation::Stop ? " 9:26 : Vok Timer" : "Vok Timer";
        for (const QString& shown : platform.ErrorCaptions) {
            EXPECT_EQ(shown, caption);
        }
        EXPECT_EQ(Form1().VoksLeftDisp->text(), QString(row.UnitsLeft));
        Disk expected = Expected(row.Disk);
        if (row.Op == Operation::Stop) {
            // The entry is not logged: the call's record and lock stay for a repeated Stop,
            // as stopped. The record is marked only once the log is open for the append, and
            // none of these logs opens; a disk too full for the line was too full for the
            // record's mark: the record went before the append, so that the call could never
            // be logged twice, and was kept again once the append had failed.
            expected["voklog.call"] = "file: VokTimer call 2\t2026-12-15T10:40:00\tTue\t15/12/26\t"
                                      "10:40:00\tDaytime\t1000000\t65000\tstate=stopped\r\n";
            expected["voklog.call.lock"] = "file: ";
        }
        EXPECT_EQ(DiskNow(), expected);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }

    void Tally(Failure mode);
    void StopAppend(Failure mode);
    void DialogAppend(Failure mode);
    void ResetLog(Failure mode);
    void ResetOldLog(Failure mode);
    void LogLoad(Failure mode);
    void LogSave(Failure mode);
    void HelpRead(Failure mode);

    bool checked_ = false;
    std::optional<test::FileSizeLimit> diskLimit_;
};

void FileFailureTableTest::Tally(Failure mode) {
    Break(LogName, mode);
    if (mode == Failure::Between) {
        // The user puts the log back while the warning that it is missing is up.
        WhileShowing(MissingLog, [] { WriteBytes(LogName, LogBytes); });
    }
    Form1().ResetButton->click();
    CheckAfterFailure();
}

void FileFailureTableTest::StopAppend(Failure mode) {
    Form1().Start->click();
    platform.Advance(65000);
    if (mode == Failure::Between) {
        WhileShowing(AskStop, [] { fs::remove(LogName); });
    } else if (mode == Failure::PartWay) {
        WhileShowing(AskStop, [this] { FillTheDiskSoon(); });
    } else {
        Break(LogName, mode); // between Start and Stop
    }
    Form1().StopButton->click();
    CheckAfterFailure();

    // The confirmed call is still on offer: once the log is back, Stop writes it.
    EXPECT_TRUE(Form1().StopButton->isEnabled());
    EXPECT_FALSE(Form1().Start->isEnabled());
    Restore(LogName, LogBytes);
    platform.Advance(60000);
    Form1().StopButton->click();
    EXPECT_EQ(platform.Messages.back().Text, AskStop) << "the same call, not timed on";
    EXPECT_EQ(ReadBytes(LogName), LogBytes + StopEntry.toStdString() + "\r\n");
    EXPECT_TRUE(Form1().Start->isEnabled());
}

void FileFailureTableTest::DialogAppend(Failure mode) {
    if (mode == Failure::Between) {
        WhileShowing(AskDialog, [] { Break(LogName, Failure::Folder); });
    } else if (mode == Failure::PartWay) {
        WhileShowing(AskDialog, [this] { FillTheDiskSoon(); });
    } else {
        Break(LogName, mode);
    }
    AddUnlogged([this] {
        Form3().Duration->setText("15");
        Form3().StartTime->setText("20:00");
        Form3().OK->click();
        CheckAfterFailure();

        // The entry stays in the open dialog: once the log is back, OK writes it.
        EXPECT_TRUE(Form3().isVisible());
        EXPECT_EQ(Form3().Duration->text(), "15");
        EXPECT_EQ(Form3().StartTime->text(), "20:00");
        Restore(LogName, LogBytes);
        Form3().OK->click();
        EXPECT_FALSE(Form3().isVisible());
    });
    EXPECT_EQ(ReadBytes(LogName), LogBytes + DialogEntry.toStdString() + "\r\n");
    EXPECT_EQ(Form1().VoksLeftDisp->text(), "555");
}

void FileFailureTableTest::ResetLog(Failure mode) {
    if (mode == Failure::Between) {
        WhileShowing(AreYouSure, [] { fs::remove(LogName); });
    } else if (mode == Failure::PartWay) {
        WhileShowing(AreYouSure, [this] { FillTheDiskSoon(); });
    } else {
        Break(LogName, mode);
    }
    Form1().ResetLog->click();
    CheckAfterFailure();
}

void FileFailureTableTest::ResetOldLog(Failure mode) {
    Break(OldLogName, mode);
    if (mode == Failure::Between) {
        // While the warning that there is no old log is up, a folder takes its name.
        WhileShowing(OldLogNotFound, [] { fs::create_directory(OldLogName); });
    }
    Form1().ResetLog->click();
    CheckAfterFailure();

    // The log as the reset left it counts as shown: a period summary counts nothing.
    Form1().ResetButton->click();
    EXPECT_EQ(Form1().VoksLeftDisp->text(), QString(GetParam().UnitsLeft));
}

void FileFailureTableTest::LogLoad(Failure mode) {
    Break(LogName, mode); // since the last tally
    ViewLog([this] {
        CheckAfterFailure();
        EXPECT_TRUE(Form2().isVisible());
        EXPECT_TRUE(Form2().Memo1->toPlainText().isEmpty());
        EXPECT_FALSE(Form2().Button2->isEnabled());

        // What failed to load is never saved over: an edit leaves saving disabled, and a
        // save refuses with the load's error.
        Form2().Memo1->insertPlainText(QString::fromStdString(Typed));
        EXPECT_FALSE(Form2().Button2->isEnabled());
        Form2().Button2->setEnabled(true);
        Form2().Button2->click();
        EXPECT_EQ(platform.Errors.back(), GetParam().Errors.back());
        EXPECT_EQ(platform.Errors.size(), GetParam().Errors.size() + 1);
        EXPECT_TRUE(Form2().isVisible());
        EXPECT_EQ(DiskNow(), Expected(GetParam().Disk));
        Form2().Button1->click();
    });
}

void FileFailureTableTest::LogSave(Failure mode) {
    ViewLog([this, mode] {
        Break(LogName, mode); // after the window loaded the log
        Form2().Memo1->moveCursor(QTextCursor::End);
        Form2().Memo1->insertPlainText(QString::fromStdString(Typed));
        if (mode == Failure::PartWay) {
            FillTheDiskSoon();
        }
        Form2().Button2->click();
        CheckAfterFailure();

        // A failed save keeps the window open with the edit: once the log is back, Save
        // writes it.
        const bool failed = !GetParam().Errors.empty();
        EXPECT_EQ(Form2().isVisible(), failed);
        if (failed) {
            Restore(LogName, LogBytes);
            Form2().Button2->click();
            EXPECT_FALSE(Form2().isVisible());
            EXPECT_EQ(ReadBytes(LogName), LogBytes + Typed);
        }
    });
}

void FileFailureTableTest::HelpRead(Failure mode) {
    Break(ReadMeName, mode);
    Form1().Help->trigger();
    CheckAfterFailure();
    EXPECT_EQ(Form4().Memo1->toPlainText(), NotAvailable);
}

TEST_P(FileFailureTableTest, ShowsTheFailureAndLosesNothing) {
    const Row& row = GetParam();
    if (MeansSomethingOnlyUnprivileged(row.Mode)) {
        VOK_SKIP_AS_ROOT();
    }
    WriteBytes(LogName, LogBytes);
    WriteBytes(OldLogName, OldLogBytes);
    StartProgram();
    ASSERT_TRUE(platform.Messages.empty());
    ASSERT_TRUE(platform.Errors.empty());
    ASSERT_EQ(Form1().VoksLeftDisp->text(), "570");

    switch (row.Op) {
    case Operation::Tally:
        Tally(row.Mode);
        break;
    case Operation::Stop:
        StopAppend(row.Mode);
        break;
    case Operation::Dialog:
        DialogAppend(row.Mode);
        break;
    case Operation::Reset:
        ResetLog(row.Mode);
        break;
    case Operation::ResetOld:
        ResetOldLog(row.Mode);
        break;
    case Operation::Load:
        LogLoad(row.Mode);
        break;
    case Operation::Save:
        LogSave(row.Mode);
        break;
    case Operation::Help:
        HelpRead(row.Mode);
        break;
    }
    EXPECT_TRUE(checked_) << "the command did not get as far as its failure";
}

using O = Operation;
using F = Failure;

const QString Error21 = "I/O error 21."; // EISDIR: a folder read or written as a file
const QString Error19 = "I/O error 19."; // ENODEV: a device is no text file to read
const QString NotFound = "File not found.";
const QString DiskFull = "Disk full.";
const QString TooLarge = "I/O error 27."; // EFBIG: the file may grow no further
const QString AccessDenied = "File access denied.";
// What becomes of the log: it is gone, or stays what the row put in its place.
const DiskAfter NoLog{.Log = Is::Absent};
const DiskAfter FolderLog{.Log = Is::Folder};
const DiskAfter GoneLink{.Log = Is::ToGone};
const DiskAfter FullLink{.Log = Is::ToFull};
const QStringList SureNoOld = {AreYouSure, OldLogNotFound};
const DiskAfter Rotated{.Log = Is::Fresh, .OldLog = Is::Summed, .History = Is::Folder};
// The old log's rename failed: the log is as it was.
const DiskAfter Stuck{.OldLog = Is::Folder};

const Row Rows[] = {
    // The tally: a missing log is created by design; anything else in its place is reported
    // and left alone. A folder opens and then fails to read.
    {"TallyNoFile", O::Tally, F::NoFile, {MissingLog}, {}, "600", {.Log = Is::Fresh}},
    {"TallyFolder", O::Tally, F::Folder, {}, {Error21}, "570", FolderLog},
    {"TallyDangling", O::Tally, F::Dangling, {}, {NotFound}, "570", GoneLink},
    {"TallyFullDisk", O::Tally, F::FullDisk, {}, {Error19}, "570", FullLink},
    {"TallyLogPutBackDuringTheWarning", O::Tally, F::Between, {MissingLog}, {}, "570", {}},
    {"TallyUnreadable", O::Tally, F::Unreadable, {}, {AccessDenied}, "570", {}},

    // Stop: the log fails between Start and Stop, or while the confirmation is open.
    {"StopNoFile", O::Stop, F::NoFile, {AskStop}, {NotFound}, "570", NoLog},
    {"StopFolder", O::Stop, F::Folder, {AskStop}, {Error21}, "570", FolderLog},
    {"StopDangling", O::Stop, F::Dangling, {AskStop}, {NotFound}, "570", GoneLink},
    {"StopFullDisk", O::Stop, F::FullDisk, {AskStop}, {DiskFull}, "570", FullLink},
    {"StopGoneWhileAsking", O::Stop, F::Between, {AskStop}, {NotFound}, "570", NoLog},
    {"StopDiskFillsPartWay", O::Stop, F::PartWay, {AskStop}, {TooLarge}, "570", {}},
    {"StopReadOnly", O::Stop, F::ReadOnly, {AskStop}, {AccessDenied}, "570", {}},

    // The dialog's OK: the log fails before the dialog opens, or while the confirmation is
    // open.
    {"DialogNoFile", O::Dialog, F::NoFile, {AskDialog}, {NotFound}, "570", NoLog},
    {"DialogFolder", O::Dialog, F::Folder, {AskDialog}, {Error21}, "570", FolderLog},
    {"DialogDangling", O::Dialog, F::Dangling, {AskDialog}, {NotFound}, "570", GoneLink},
    {"DialogFullDisk", O::Dialog, F::FullDisk, {AskDialog}, {DiskFull}, "570", FullLink},
    {"DialogFolderWhileAsking", O::Dialog, F::Between, {AskDialog}, {Error21}, "570", FolderLog},
    {"DialogDiskFillsPartWay", O::Dialog, F::PartWay, {AskDialog}, {TooLarge}, "570", {}},
    {"DialogReadOnly", O::Dialog, F::ReadOnly, {AskDialog}, {AccessDenied}, "570", {}},

    // Reset Log with the log failing: the previous period's old log is kept. The log is tallied
    // first, so a device in its place fails as the tally's read.
    {"ResetNoLog", O::Reset, F::NoFile, {AreYouSure}, {NotFound}, "570", NoLog},
    {"ResetLogFolder", O::Reset, F::Folder, {AreYouSure}, {Error21}, "570", FolderLog},
    {"ResetLogDangling", O::Reset, F::Dangling, {AreYouSure}, {NotFound}, "570", GoneLink},
    {"ResetLogFullDisk", O::Reset, F::FullDisk, {AreYouSure}, {Error19}, "570", FullLink},
    {"ResetLogGoneWhileAsking", O::Reset, F::Between, {AreYouSure}, {NotFound}, "570", NoLog},
    {"ResetLogDiskFillsPartWay", O::Reset, F::PartWay, {AreYouSure}, {TooLarge}, "570", {}},
    {"ResetLogReadOnly", O::Reset, F::ReadOnly, {AreYouSure}, {AccessDenied}, "570", {}},
    {"ResetLogUnreadable", O::Reset, F::Unreadable, {AreYouSure}, {AccessDenied}, "570", {}},

    // Reset Log with the old log failing: a link in its place is replaced, not followed; a
    // folder stops the rename and leaves the log as it was.
    {"ResetNoOldLog", O::ResetOld, F::NoFile, SureNoOld, {}, "600", Rotated},
    {"ResetOldLogFolder", O::ResetOld, F::Folder, SureNoOld, {Error21}, "570", Stuck},
    {"ResetOldLogDangling", O::ResetOld, F::Dangling, {AreYouSure}, {}, "600", Rotated},
    {"ResetOldLogFullDisk", O::ResetOld, F::FullDisk, {AreYouSure}, {}, "600", Rotated},
    {"ResetOldLogFolderInTheWarning", O::ResetOld, F::Between, SureNoOld, {Error21}, "570", Stuck},
    // A folder that will not let the old log go: the warning, and then no history folder can
    // be made there either, which stops the reset before the log is touched.
    {"ResetOldLogKeptByItsFolder",
     O::ResetOld,
     F::ReadOnlyFolder,
     SureNoOld,
     {AccessDenied},
     "570",
     {}},

    // The call log window's load: the window opens empty with saving disabled.
    {"LoadNoFile", O::Load, F::NoFile, {}, {NotFound}, "570", NoLog},
    {"LoadFolder", O::Load, F::Folder, {}, {Error21}, "570", FolderLog},
    {"LoadDangling", O::Load, F::Dangling, {}, {NotFound}, "570", GoneLink},
    {"LoadFullDisk", O::Load, F::FullDisk, {}, {Error19}, "570", FullLink},
    {"LoadUnreadable", O::Load, F::Unreadable, {}, {AccessDenied}, "570", {}},

    // The call log window's Save: the memo is the whole log, so a log deleted meanwhile is
    // written anew and a dangling link's target is made.
    {"SaveLogRemovedAfterLoading", O::Save, F::NoFile, {}, {}, "570", {.Log = Is::Saved}},
    {"SaveFolder", O::Save, F::Folder, {}, {Error21}, "570", FolderLog},
    {"SaveDangling", O::Save, F::Dangling, {}, {}, "570", {.Log = Is::ToGone, .Gone = Is::Saved}},
    {"SaveFullDisk", O::Save, F::FullDisk, {}, {DiskFull}, "570", FullLink},
    {"SaveDiskFillsPartWay", O::Save, F::PartWay, {}, {TooLarge}, "570", {}},
    // Only what a write into the log may do: a read-only log stays; a writable log in a
    // folder where no new file can be made is written where it is.
    {"SaveReadOnly", O::Save, F::ReadOnly, {}, {AccessDenied}, "570", {}},
    {"SaveInAReadOnlyFolder", O::Save, F::ReadOnlyFolder, {}, {}, "570", {.Log = Is::Saved}},

    // The help window says the read-me is not available, and reports nothing.
    {"HelpNoFile", O::Help, F::NoFile, {}, {}, "570", {}},
    {"HelpFolder", O::Help, F::Folder, {}, {}, "570", {.ReadMe = Is::Folder}},
    {"HelpDangling", O::Help, F::Dangling, {}, {}, "570", {.ReadMe = Is::ToGone}},
    {"HelpFullDisk", O::Help, F::FullDisk, {}, {}, "570", {.ReadMe = Is::ToFull}},
};

INSTANTIATE_TEST_SUITE_P(EveryFileOperation, FileFailureTableTest, ::testing::ValuesIn(Rows),
                         [](const auto& tested) { return std::string(tested.param.Name); });

} // namespace
} // namespace vok::ui::testing
