// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the call log window on a 100,000-line log, beside setting the same text into a
// memo alone: the window must cost no more than twice the bare setPlainText. And opening the
// Period window on the same log, with a monthly period in the plan, again and for the first
// time: at most twice the call log window.
#include "windows/QtWindowSeams.h"
#include "windows/Unit5.h"
#include "windows/VokForms.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int LogLines = 100'000;

struct LogFolder {
    LogFolder() {
        folder = std::filesystem::temp_directory_path() / "voktimer-call-log-bench";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::ofstream log("voklog.txt", std::ios::binary);
        log << "Voks  Day    Date         Start     Duration\r\n";
        for (int i = 0; i < LogLines; ++i) {
            log << (i % 7 + 1) << "     Mon   14/12/26   10:00:00   00:0" << i % 10 << ":30\r\n";
        }
    }
    ~LogFolder() {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

void OpenCallLogWindow(benchmark::State& state) {
    LogFolder folder;
    vok::ui::QtWindowSeams seams;
    vok::ui::VokForms forms(seams.Seams, vok::ui::WindowSettings{});
    for (auto _ : state) {
        forms.Form2.FormShow();
        benchmark::DoNotOptimize(forms.Form2.Memo1->document()->blockCount());
    }
    state.counters["lines"] = forms.Form2.Memo1->document()->blockCount();
}
BENCHMARK(OpenCallLogWindow)->Unit(benchmark::kMillisecond);

// The log's folder with a monthly period in the plan, and the windows, the log tallied.
struct PeriodWindows {
    PeriodWindows() {
        std::ofstream("vokplan.toml") << "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n";
        forms.Form1.TallyLog();
    }
    LogFolder folder;
    vok::ui::QtWindowSeams seams;
    // The chart module where this build made it: beside the bench's executable there is none.
    vok::ui::VokForms forms{seams.Seams, vok::ui::WindowSettings{VOK_CHART_MODULE}};
};

// Whether the window drew its chart; a bench without it measures another window.
bool ChartShown(benchmark::State& state, const vok::ui::TForm5& window) {
    if (!window.PeriodChart->inherits("QChartView")) {
        state.SkipWithError("the chart module was not loaded");
        return false;
    }
    return true;
}

void OpenPeriodWindow(benchmark::State& state) {
    PeriodWindows windows;
    vok::ui::TForm5& window = windows.forms.Form5;
    // The first opening builds the tabs and charts; every opening reads the log and fills them.
    window.show();
    if (!ChartShown(state, window)) {
        return;
    }
    for (auto _ : state) {
        window.FormShow();
        benchmark::DoNotOptimize(window.PaceFigures->text().size());
    }
}
BENCHMARK(OpenPeriodWindow)->Unit(benchmark::kMillisecond);

// A Period window's first opening, as the user meets it: its tabs and charts built, filled from
// the log and drawn once on the chart's tab. The first of these loads the chart module; the
// others find it loaded, as a window opened again in one run of the program would.
void FirstOpenPeriodWindow(benchmark::State& state) {
    PeriodWindows windows;
    for (auto _ : state) {
        vok::ui::TForm5 window(windows.forms.Form1, VOK_CHART_MODULE);
        window.show();
        window.PageControl1->setCurrentWidget(window.ThisPeriodSheet);
        benchmark::DoNotOptimize(window.grab().width());
        if (!ChartShown(state, window)) {
            return;
        }
    }
}
BENCHMARK(FirstOpenPeriodWindow)->Unit(benchmark::kMillisecond);

void SetPlainTextAlone(benchmark::State& state) {
    LogFolder folder;
    QString text;
    text += "Voks  Day    Date         Start     Duration\n";
    for (int i = 0; i < LogLines; ++i) {
        text += QString::number(i % 7 + 1) + "     Mon   14/12/26   10:00:00   00:0" +
                QString::number(i % 10) + ":30\n";
    }
    QPlainTextEdit memo;
    for (auto _ : state) {
        memo.setPlainText(text);
        benchmark::DoNotOptimize(memo.document()->blockCount());
    }
    state.counters["lines"] = memo.document()->blockCount();
}
BENCHMARK(SetPlainTextAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
