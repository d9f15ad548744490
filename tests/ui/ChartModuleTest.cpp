// SPDX-License-Identifier: GPL-3.0-or-later
// The chart module loaded from the file the platform names, and the Period window where it
// cannot be: every figure as with the chart, and in the chart's place why there is none.
#include "windows/widgets/ChartModule.h"

#include "core/LogEntry.h"
#include "tests/ui/BuiltModule.h"
#include "tests/ui/ChartReading.h"
#include "tests/ui/FormsFixture.h"
#include "windows/WindowSettings.h"

#include <QAccessible>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

namespace vok::ui::testing {
namespace {

namespace fs = std::filesystem;

TEST(ChartModuleTest, TheBuiltModuleLoadsAndMakesBothCharts) {
    const LoadedChartModule loaded = LoadChartModule(BuiltModule(VOK_TEST_CHART_MODULE));
    ASSERT_NE(loaded.Module, nullptr) << loaded.Failure;
    EXPECT_EQ(loaded.Failure, "");
    EXPECT_EQ(loaded.Module->Interface, charts::ChartInterface);
    QWidget page;
    charts::PeriodChart* period = loaded.Module->MakePeriodChart(page);
    charts::PastChart* past = loaded.Module->MakePastChart(page);
    EXPECT_EQ(period->View().parentWidget(), &page);
    EXPECT_EQ(past->View().parentWidget(), &page);
    period->Show({{3, 0, 5}, 2, 600, {{"01/12/26", 0}}});
    EXPECT_EQ(BarsIn(&period->View()), QList<qreal>({3, 0, 5}));
    past->Show({{650, 50}, {{"31/10/26", 0}, {"30/11/26", 1}}, 600});
    EXPECT_EQ(BarsIn(&past->View()), QList<qreal>({650, 50}));
}

// The program looks beside its own executable, whatever folder it works in: a file of the
// module's name there is never the one.
TEST(ChartModuleTest, ThePlaceIsBesideTheProgramWhateverTheWorkingFolder) {
    const test::TempFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());
    WriteBytes("libvoktimer-charts.so", "not the module");
    const fs::path place = ChartModuleBesideProgram();
    fs::current_path(previous);
    EXPECT_EQ(place.filename(), "libvoktimer-charts.so");
    EXPECT_EQ(place.parent_path(), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(WindowSettings().ChartModulePath, place.string());
}

struct UnloadableCase {
    const char* Name;
    std::string Path;
    std::string Reason; // a part of the reason given
};

class UnloadableModuleTest : public ::testing::TestWithParam<UnloadableCase> {};

// Stands for a file of text made in a folder of the case's own.
const std::string NotALibrary = "not-a-library.so";

INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableModuleTest,
    ::testing::Values(UnloadableCase{"Missing", "/nonexistent/libvoktimer-charts.so",
                                     "No such file or directory"},
                      UnloadableCase{"NotALibrary", NotALibrary, "invalid ELF header"},
                      UnloadableCase{"NoEntry", VOK_TEST_LIBRARY_WITHOUT_ENTRY,
                                     "undefined symbol: VokChartModule"},
                      UnloadableCase{"OtherBuild", BuiltModule(VOK_TEST_OTHER_CHART_MODULE),
                                     "a chart module of another build of the program"},
                      // Never searched for along the library path.
                      UnloadableCase{"BareName", "libvoktimer-charts.so", "is not a path"},
                      UnloadableCase{"NoProgramFolder", "",
                                     "the program's own folder cannot be found"}),
    [](const ::testing::TestParamInfo<UnloadableCase>& tested) {
        return std::string(tested.param.Name);
    });

TEST_P(UnloadableModuleTest, GivesTheReasonAndNoModule) {
    const test::TempFolder folder;
    std::string path = GetParam().Path;
    if (path == NotALibrary) {
        path = (fs::path(folder.Path()) / NotALibrary).string();
        WriteBytes(path, std::string(4096, 'x'));
    }
    const LoadedChartModule loaded = LoadChartModule(path);
    EXPECT_EQ(loaded.Module, nullptr);
    EXPECT_NE(loaded.Failure.find(GetParam().Reason), std::string::npos) << loaded.Failure;
}

std::string Line(const std::string& entry) {
    return entry + "\r\n";
}

// The program on 15 December 2026 with a monthly plan and a past period, its chart module
// missing.
class WithoutChartModuleTest : public FormsFixture {
protected:
    void SetUp() override {
        WriteBytes("vokplan.toml", "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n");
        WriteBytes("voklog.txt",
                   Header + "\r\n" +
                       Line(TimedEntry("100", "Tue", "01/12/26", "00:00:00", "00:50:00")) +
                       Line(TimedEntry("50", "Tue", "15/12/26", "09:00:00", "00:25:00")));
        fs::create_directory("history");
        WriteBytes("history/voklog-2026-11-30.txt",
                   Header + "\r\n" +
                       Line(TimedEntry("20", "Mon", "02/11/26", "10:00:00", "00:10:00")) +
                       "\r\nVoks Used = 20\r\n");
        settings.ChartModulePath = "/nonexistent/libvoktimer-charts.so";
        StartProgram();
        Form1().Period->trigger();
    }
};

TEST_F(WithoutChartModuleTest, EveryFigureIsShownAndThePlaceOfEachChartSaysWhyItIsNot) {
    const QString why = "The chart cannot be shown: /nonexistent/libvoktimer-charts.so: cannot "
                        "open shared object file: No such file or directory";
    Form5().PageControl1->setCurrentWidget(Form5().ThisPeriodSheet);
    EXPECT_EQ(
        Form5().PaceFigures->text().split('\n'),
        QStringList({"Period 01/12/26 to 31/12/26, day 15 of 31",
                     "Used 150 Voks, left 450 Voks of 600 Voks",
                     "Left per day, today included: 26 Voks", "Average so far: 10.0 Voks a day"}));
    EXPECT_EQ(Form5().Projection->text(),
              "At this pace about 290 Voks will be left at the end of the period.");
    for (QWidget* place : {Form5().PeriodChart, Form5().PastChart}) {
        auto* reason = qobject_cast<QLabel*>(place);
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->text(), why);
        EXPECT_EQ(reason->textFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(Form5().PeriodChart->isVisible());
    Form5().PageControl1->setCurrentWidget(Form5().PastPeriodsSheet);
    EXPECT_TRUE(Form5().PastChart->isVisible());
    EXPECT_EQ(Form5().PeriodList->rowCount(), 1);
    // Read out: why there is no chart, and what it would show, in words.
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(Form5().PeriodChart);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(QAccessible::Name), why);
    EXPECT_TRUE(said->text(QAccessible::Description).startsWith("Voks a day from 01/12/26"));
    EXPECT_TRUE(platform.Errors.empty());
}

} // namespace
} // namespace vok::ui::testing
