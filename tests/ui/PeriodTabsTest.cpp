// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogCsv.h"
#include "core/LogEntry.h"
#include "tests/ui/ChartReading.h"
#include "tests/ui/FormsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace vok::ui::testing {
namespace {

namespace fs = std::filesystem;

const std::string MonthlyPlan = "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n";

std::string Line(const std::string& entry) {
    return entry + "\r\n";
}

// Tuesday 15 December 2026, day 15 of 31: 70 Voks from November, 300 this month (20 a day),
// a credit of 10. 240 left run out after 12 more days, on 27/12/26.
const std::string PeriodLog =
    Header + "\r\n" + Line(TimedEntry("70", "Fri", "27/11/26", "10:00:00", "00:35:00")) +
    Line(TimedEntry("100", "Tue", "01/12/26", "00:00:00", "00:50:00")) +
    Line(ManualEntry("150", "", "08/12/26", "20:00", "150")) + Line("-10 refund") +
    Line(TimedEntry("50", "Tue", "15/12/26", "09:00:00", "00:25:00"));

class PeriodTabsTest : public FormsFixture {
protected:
    void Open(const std::string& plan, const std::string& log = PeriodLog) {
        if (!plan.empty()) {
            WriteBytes("vokplan.toml", plan);
        }
        WriteBytes("voklog.txt", log);
        StartProgram();
        ASSERT_TRUE(platform.Errors.empty()) << platform.Errors.front().toStdString();
        Form1().Period->trigger();
        ASSERT_TRUE(Form5().isVisible());
        Form5().PageControl1->setCurrentWidget(Form5().ThisPeriodSheet);
    }
    QStringList Figures() { return Form5().PaceFigures->text().split('\n'); }
    QString Projection() { return Form5().Projection->text(); }
    QList<qreal> Bars() { return BarsIn(Form5().PeriodChart); }
};

TEST_F(PeriodTabsTest, WithAPeriodTheTabGivesThePaceAndWarns) {
    Open(MonthlyPlan);
    EXPECT_EQ(Figures(), QStringList({"Period 01/12/26 to 31/12/26, day 15 of 31",
                                      "Used 360 Voks, left 240 Voks of 600 Voks",
                                      "Left per day, today included: 14 Voks",
                                      "Average so far: 20.0 Voks a day",
                                      "Dated before 01/12/26: 1 call, 70 Voks",
                                      "Not dated (credits, lines written by hand): -10 Voks"}));
    EXPECT_EQ(Projection(),
              "At this pace the allowance runs out on 27/12/26, 4 days before the period ends.");
    EXPECT_FALSE(Form5().PaceWarningIcon->isHidden());
    // A screen reader reads the sentence as it stands; the sign beside it says "Warning".
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form5().Projection)->text(QAccessible::Name),
              Projection());
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Form5().PaceWarningIcon)->text(QAccessible::Name),
        "Warning");
    EXPECT_EQ(Form5().UndatedFigure->text(), "Not dated:\n-10 Voks");
    EXPECT_FALSE(Form5().PeriodChart->isHidden());
    const QList<qreal> bars = Bars();
    ASSERT_EQ(bars.size(), 31);
    EXPECT_EQ(bars[0], 100);
    EXPECT_EQ(bars[7], 150);
    EXPECT_EQ(bars[14], 50);
    EXPECT_EQ(bars[15], 0);
    EXPECT_TRUE(platform.Errors.empty());
}

TEST_F(PeriodTabsTest, WithoutAPeriodTheFiguresThatNeedNoneAndHowToGetThePace) {
    Open("");
    EXPECT_EQ(Figures(),
              QStringList({"Used 360 Voks, left 240 Voks of 600 Voks",
                           "First entry 27/11/26, last entry 15/12/26", "Average: 19.5 Voks a day",
                           "Not dated (credits, lines written by hand): -10 Voks",
                           "A period in the plan ([period] in vokplan.toml) gives the "
                           "pace."}));
    EXPECT_EQ(Projection(), "");
    EXPECT_TRUE(Form5().PaceWarningIcon->isHidden());
    EXPECT_TRUE(Form5().PeriodChart->isHidden());
}

// A tick counts the running call as today's, from the tick's own figures, and reads no log:
// a line put in the log behind the program's back shows only at the next tally.
TEST_F(PeriodTabsTest, ATickCountsTheRunningCallAsTodaysWithoutReadingTheLog) {
    Open(MonthlyPlan);
    Form1().Start->click();
    platform.Advance(61'000);
    fs::resize_file("voklog.txt", 0); // a read now would count nothing
    Tick();
    ASSERT_EQ(Form1().VoksUsed->text(), "4");
    EXPECT_EQ(Figures()[1], "Used 364 Voks, left 236 Voks of 600 Voks");
    EXPECT_EQ(Bars()[14], 54);
    WriteBytes("voklog.txt", PeriodLog);
    platform.Answers = {DialogAnswer::Yes};
    Form1().StopButton->click();
    ASSERT_TRUE(platform.Errors.empty());
    // The tally after Stop reads the log with the call's line in it.
    EXPECT_EQ(Figures()[1], "Used 364 Voks, left 236 Voks of 600 Voks");
    EXPECT_EQ(Bars()[14], 54);
}

// The names of the files (and folders) opened in the given folders while it lives.
class OpenedFiles {
public:
    explicit OpenedFiles(std::initializer_list<std::string> folders)
        : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(watch_, 0);
        for (const std::string& folder : folders) {
            EXPECT_GE(::inotify_add_watch(watch_, folder.c_str(), IN_OPEN), 0) << folder;
        }
    }
    ~OpenedFiles() { ::close(watch_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // Those opened since the last call, in order; a watched folder itself as "".
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                names.emplace_back(event->len != 0 ? event->name : "");
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int watch_;
};

// A tick recounts today from the days the window holds, and the plan it was counted by: it
// opens no file, neither the log nor the plan nor a kept period, where a tally reads the log.
TEST_F(PeriodTabsTest, ATickOpensNoFileWhereATallyReadsTheLog) {
    fs::create_directory("history");
    WriteBytes("history/voklog-2026-11-30.txt", Header + "\r\nVoks Used = 20\r\n");
    Open(MonthlyPlan);
    Form1().Start->click();
    OpenedFiles opened({".", "history"});
    platform.Advance(61'000);
    Tick();
    ASSERT_EQ(Figures()[1], "Used 364 Voks, left 236 Voks of 600 Voks");
    std::vector<std::string> read = opened.Names();
    // The call's record is the main window's, kept up to date as the units change.
    std::erase_if(read, [](const std::string& name) { return name.starts_with("voklog.call"); });
    EXPECT_EQ(read, std::vector<std::string>{});
    Form5().LogTallied();
    read = opened.Names();
    EXPECT_NE(std::find(read.begin(), read.end(), "voklog.txt"), read.end()) << "the watch sees";
}

TEST_F(PeriodTabsTest, ALogThatCannotBeReadIsSaidSoOnTheTab) {
    Open(MonthlyPlan);
    WriteBytes("voklog.txt", Header + "\r\nnot a line\r\n");
    Form5().hide();
    Form1().Period->trigger();
    EXPECT_EQ(Figures(), QStringList({"'not' is not a valid integer value."}));
    EXPECT_TRUE(Form5().PeriodChart->isHidden());
}

class PeriodExportTest : public PeriodTabsTest {};

TEST_F(PeriodExportTest, ExportWritesTheCsvWhereTheUserSays) {
    Open(MonthlyPlan);
    platform.SaveAnswers = {QStringLiteral("calls.csv")};
    Form5().Export->click();
    ASSERT_TRUE(platform.Errors.empty()) << platform.Errors.front().toStdString();
    EXPECT_EQ(platform.SaveOffers, std::vector<QString>{"voklog.csv"});
    std::string expected;
    WriteLogCsv(LogCsvSources(false), {2026, 12, 15},
                [&expected](std::string_view piece) { expected.append(piece); });
    EXPECT_EQ(ReadBytes("calls.csv"), expected);
    EXPECT_EQ(expected.substr(0, CsvHeaderRow.size()), CsvHeaderRow);
    EXPECT_NE(expected.find("2026-12-01,2026-12-01T00:00:00,timed,3000,100,3,voklog.txt"),
              std::string::npos);
    EXPECT_EQ(Form5().WrittenTo->text(),
              "Exported to " +
                  QString::fromStdString(std::filesystem::absolute("calls.csv").string()));
}

TEST_F(PeriodExportTest, CancelledWritesNothingAndAFailureIsAnErrorBoxAndNoFile) {
    Open(MonthlyPlan);
    platform.SaveAnswers = {QString()};
    Form5().Export->click();
    EXPECT_TRUE(platform.Errors.empty());
    fs::create_directory("taken.csv"); // a folder where the file should be
    platform.SaveAnswers = {QStringLiteral("taken.csv")};
    Form5().Export->click();
    ASSERT_EQ(platform.Errors.size(), 1U);
    EXPECT_TRUE(fs::is_directory("taken.csv"));
    EXPECT_TRUE(fs::is_empty("taken.csv"));
    // A bad line: nothing is written, not even the header.
    WriteBytes("voklog.txt", Header + "\r\nnot a line\r\n");
    platform.SaveAnswers = {QStringLiteral("half.csv")};
    Form5().Export->click();
    EXPECT_EQ(platform.Errors.size(), 2U);
    EXPECT_FALSE(fs::exists("half.csv"));
}

TEST_F(PeriodExportTest, PastPeriodsNewestFirstWithTheUnreadableListedAndExportedWithAll) {
    fs::create_directory("history");
    WriteBytes("history/voklog-2026-10-31.txt",
               Header + "\r\n" +
                   Line(TimedEntry("650", "Thu", "01/10/26", "09:00:00", "05:25:00")) +
                   "\r\nVoks Used = 650\r\n");
    WriteBytes("history/voklog-2026-11-30.txt",
               Header + "\r\n" + Line(TimedEntry("20", "Mon", "02/11/26", "10:00:00", "00:10:00")) +
                   Line(TimedEntry("30", "Tue", "03/11/26", "10:00:00", "00:15:00")) +
                   "\r\nVoks Used = 50\r\n");
    fs::create_directory("history/voklog-2026-11-15.txt"); // not a file
    Open(MonthlyPlan);
    Form5().PageControl1->setCurrentWidget(Form5().PastPeriodsSheet);
    QTableWidget& list = *Form5().PeriodList;
    ASSERT_EQ(list.rowCount(), 3);
    const auto row = [&list](int r) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c) {
            cells << (list.item(r, c) != nullptr ? list.item(r, c)->text() : QString());
        }
        return cells;
    };
    EXPECT_EQ(row(0), QStringList({"02/11/26 to 03/11/26", "50", "2", "00:25:00", "00:15:00", "",
                                   "voklog-2026-11-30.txt"}));
    EXPECT_EQ(row(1).back(), "voklog-2026-11-15.txt");
    EXPECT_FALSE(row(1).front().isEmpty()) << "the error is shown";
    EXPECT_EQ(row(2), QStringList({"01/10/26 to 01/10/26", "650", "1", "05:25:00", "05:25:00",
                                   "over", "voklog-2026-10-31.txt"}));
    EXPECT_TRUE(platform.Errors.empty());
}

// With no period kept, the tab says how one comes there, instead of an empty list and chart.
TEST_F(PeriodTabsTest, PastPeriodsWithNoneYetSaysHowAPeriodGetsThere) {
    Open(MonthlyPlan);
    Form5().PageControl1->setCurrentWidget(Form5().PastPeriodsSheet);
    EXPECT_TRUE(Form5().NoPastPeriod->isVisible());
    EXPECT_TRUE(Form5().NoPastPeriod->text().startsWith("No period is kept yet. Reset Log"));
    EXPECT_FALSE(Form5().PeriodList->isVisible());
    EXPECT_FALSE(Form5().PastChart->isVisible()) << "no empty frame";

    Form5().close();
    platform.Answers = {DialogAnswer::Yes}; // Reset Log's question
    Form1().ResetLog->click();
    ASSERT_TRUE(platform.Errors.empty()) << platform.Errors.front().toStdString();
    Form1().Period->trigger();
    Form5().PageControl1->setCurrentWidget(Form5().PastPeriodsSheet);
    EXPECT_FALSE(Form5().NoPastPeriod->isVisible());
    EXPECT_TRUE(Form5().PeriodList->isVisible());
    EXPECT_EQ(Form5().PeriodList->rowCount(), 1);
    EXPECT_TRUE(Form5().PastChart->isVisible());
    EXPECT_FALSE(Form5().NoPastChart->isVisible());
}

// Kept periods that cannot be read are listed with their errors; the chart, with no bar to
// draw, says so instead of an empty frame.
TEST_F(PeriodTabsTest, AChartWithNothingToDrawSaysSo) {
    std::filesystem::create_directories("history/voklog-2026-11-30.txt"); // not a file
    Open(MonthlyPlan);
    Form5().PageControl1->setCurrentWidget(Form5().PastPeriodsSheet);
    EXPECT_EQ(Form5().PeriodList->rowCount(), 1);
    EXPECT_FALSE(Form5().PastChart->isVisible());
    EXPECT_TRUE(Form5().NoPastChart->isVisible());
    EXPECT_EQ(Form5().NoPastChart->text(), "No chart: none of the kept periods can be read.");
    EXPECT_FALSE(Form5().NoPastPeriod->isVisible());
}

} // namespace
} // namespace vok::ui::testing
