// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/FormsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vok::ui::testing {
namespace {

const QString NotKept = ": this call is timed but not kept on disk.";

enum class Command { StartUp, Start, ViewLog, ResetLog };

struct FifoCase {
    const char* Name;
    const char* Fifo; // the name a FIFO takes
    Command Act;
    QStringList Errors;
};

class NonRegularFileTest : public FormsFixture, public ::testing::WithParamInterface<FifoCase> {};

// A FIFO in the place of one of the program's files is refused at once with a clear error,
// never waited on: the program would hang for good.
TEST_P(NonRegularFileTest, AFifoIsRefusedNotWaitedOn) {
    const FifoCase& c = GetParam();
    WriteLogWithUnits({30});
    if (c.Act != Command::StartUp) {
        StartProgram();
        Fire(Form1().Timer2);
    }
    std::filesystem::remove(c.Fifo);
    ASSERT_EQ(::mkfifo(c.Fifo, 0644), 0);
    ::alarm(10); // a wait ends the test program rather than hang it
    switch (c.Act) {
    case Command::StartUp:
        StartProgram();
        Fire(Form1().Timer2);
        break;
    case Command::Start:
        Form1().Start->click();
        Form1().StopButton->click();
        break;
    case Command::ViewLog:
        ViewLog([] {});
        break;
    case Command::ResetLog:
        Form1().ResetLog->click();
        break;
    }
    ::alarm(0);
    EXPECT_EQ(QStringList(platform.Errors.begin(), platform.Errors.end()), c.Errors);
    EXPECT_TRUE(std::filesystem::is_fifo(c.Fifo)) << "left as it is";
}

const QString LogIsFifo = "'voklog.txt' is not a regular file.";

const FifoCase Cases[] = {
    {"LogAtStartUp", "voklog.txt", Command::StartUp, {LogIsFifo}},
    {"LogInTheCallLogWindow", "voklog.txt", Command::ViewLog, {LogIsFifo, LogIsFifo}},
    {"LogAtReset", "voklog.txt", Command::ResetLog, {LogIsFifo}},
    {"LogAtStart", "voklog.txt", Command::Start, {LogIsFifo}},
    {"RecordAtStartUp", "voklog.call", Command::StartUp, {"'voklog.call' is not a regular file."}},
    {"RecordAtStart",
     "voklog.call",
     Command::Start,
     {"The call record 'voklog.call' cannot be written ('voklog.call' is not a regular file)" +
      NotKept}},
    {"LockAtStart",
     "voklog.call.lock",
     Command::Start,
     {"The call record 'voklog.call' cannot be written ('voklog.call.lock' is not a regular "
      "file)" +
      NotKept}},
};

INSTANTIATE_TEST_SUITE_P(EveryFile, NonRegularFileTest, ::testing::ValuesIn(Cases),
                         [](const auto& tested) { return std::string(tested.param.Name); });

} // namespace
} // namespace vok::ui::testing
