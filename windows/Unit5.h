// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"
#include "core/LogByDay.h"
#include "core/PastPeriods.h"
#include "core/PeriodPace.h"
#include "core/Plan.h"
#include "session/CallSession.h"
#include "session/SessionObserver.h"
#include "windows/WindowSeams.h"
#include "windows/widgets/ChartModule.h"
#include "windows/widgets/PlanEditor.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vok::ui {

// The period window: the plan the units are counted by, one tab for each view of the period.
// Shown without blocking; a dialog so that screen readers announce it as a window. The tabs
// are built when the window is first opened: start-up pays only for the empty window.
class TForm5 : public QDialog, public SessionObserver {
public:
    // The charts are drawn by the module in that file, loaded at the first opening.
    // planSaved runs after a plan is saved, for the main window to count by it.
    TForm5(WindowSeams& seams, CallSession& session, std::string chartModulePath,
           std::function<void()> planSaved);
    ~TForm5() override;
    TForm5(const TForm5&) = delete;
    TForm5& operator=(const TForm5&) = delete;

    void FormShow();
    void SaveClick();
    void CloseButtonClick();
    // Closes the window, asking first when the plan editor holds changes not saved.
    void EscapePressed();
    // Writes the log as CSV to a file the user names; from the Past periods tab, every kept
    // period first.
    void ExportClick();
    void ExportAllClick();

    // The session counted the log, or found no plan: the period's figures are read again,
    // while the window shows. A call being timed counts as today's part with the units its
    // tick shows; a tick recounts today alone, from the days read at the last tally.
    void LogTallied() override;
    void PlanFailed() override { LogTallied(); }
    void CallTicked(const CallUse& use) override;

    // Whether the tabs have been built, at the first opening.
    bool TabsBuilt() const { return PageControl1 != nullptr; }

    // Built at the first opening; null until then.
    QTabWidget* PageControl1 = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* WrittenTo = nullptr; // where the last save or export put its file
    // The Plan tab.
    QWidget* PlanSheet = nullptr;
    QLabel* PlanLabel = nullptr; // "Plan in effect"
    QLabel* PlanWords = nullptr; // the plan in words, or why there is none
    QLabel* FileLabel = nullptr; // the file's name
    PlanEditor* PlanText = nullptr;
    QPushButton* Save = nullptr;
    // The This period tab.
    QWidget* ThisPeriodSheet = nullptr;
    QLabel* PaceFigures = nullptr;     // the figures, one a line
    QLabel* PaceWarningIcon = nullptr; // shown with the warning
    QLabel* Projection = nullptr;      // the projection in words, or the warning
    QLabel* UndatedFigure = nullptr;   // the units no day holds, beside the chart
    // The chart, from the chart module; where that cannot be loaded, a label saying why.
    QWidget* PeriodChart = nullptr;
    QPushButton* Export = nullptr; // "Export…"
    // The Past periods tab.
    QWidget* PastPeriodsSheet = nullptr;
    QTableWidget* PeriodList = nullptr;
    QWidget* PastChart = nullptr;     // as PeriodChart
    QLabel* NoPastPeriod = nullptr;   // shown instead while no period is kept
    QLabel* NoPastChart = nullptr;    // shown instead of a chart with no bar to draw
    QPushButton* ExportAll = nullptr; // "Export…", with every kept period

    // Builds the tabs before the window is first shown.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A tab: its caption, how its controls are made, and how it is filled at each opening. A
    // new tab is one more row of Sheets, with its page member and those two functions.
    struct Sheet {
        const char* Caption;
        QWidget* TForm5::*Page;
        void (TForm5::*Build)(QWidget& page);
        void (TForm5::*Fill)();
    };
    static const std::array<Sheet, 3> Sheets;

    void BuildTabs();
    void BuildPlanSheet(QWidget& page);
    void FillPlanSheet();
    // The plan file read once, for both the editor and the words: its text (none when nothing
    // has its name), or why it could not be read.
    struct PlanRead {
        std::optional<std::string> Text;
        std::exception_ptr Failure;
    };
    PlanRead ReadPlan() const;
    void LoadPlanText(const PlanRead& read);
    // The words of the plan read or saved, or why there is none.
    void ShowPlanInEffect(const PlanRead& read);
    // A refused plan's error names a line and column: the editor marks them and its cursor
    // goes there.
    void MarkWhereTheErrorIs(const PlanError& error);
    std::string PlanPath() const;
    // Says in the window where a file went: what holds "%1" for the file's whole path.
    void SayWrittenTo(const QString& what, const std::string& path);
    void BuildThisPeriodSheet(QWidget& page);
    void BuildPeriodChart(QWidget& page);
    void FillThisPeriodSheet();
    void ReadLogDays();
    void BuildPastPeriodsSheet(QWidget& page);
    void FillPastPeriodsSheet();
    void ExportTo(bool withHistory);
    void ShowPace();
    void ShowPeriodChart(const PeriodPace& pace);
    void ShowPastChart(const std::vector<PastPeriod>& periods);
    // Why the main window's last tally had no plan; empty when it had one.
    const std::string& PlanFailure() const;

    WindowSeams& seams_;
    CallSession& session_;
    std::function<void()> planSaved_;
    std::string chartModulePath_;
    QString lineBreak_;
    // Set when the plan file is there but could not be read: saving would put the template,
    // or what was typed, in place of a plan never shown.
    std::exception_ptr loadFailure_;
    // The log by day as the last tally left it; the error when it could not be read.
    PaceDays days_;
    std::int32_t runningCallVoks_ = 0;
    // Whether Past periods was last filled with a plan to judge the periods by.
    bool pastShownByPlan_ = true;
    // Loaded when the tabs are built; the charts are the module's, null without it.
    LoadedChartModule charts_;
    charts::PeriodChart* periodChart_ = nullptr;
    charts::PastChart* pastChart_ = nullptr;
};

} // namespace vok::ui
