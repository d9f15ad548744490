// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallStatus.h"
#include "core/LogEntry.h"
#include "core/Plan.h"
#include "tests/ui/PanelFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>
#include <functional>

namespace vok::ui::testing {
namespace {

namespace fs = std::filesystem;

// 595 Voks used today, Tuesday 15/12/26: by the built-in plan 5 are left, few enough to warn,
// and a past period of 700 is over its allowance; by GoodPlan 405 are left, also below its
// threshold, and the pace runs ahead.
const std::string GoodPlan = "allowance = 1000\nwarn_below = 500\n[period]\nstarts = 2026-12-01\n";
const std::string BadPlan = "# mine\nallowance = 0\n";
const QString BadPlanError =
    QStringLiteral("vokplan.toml:2:13: allowance must be a whole number from 1 to 1000000, not 0.");

class BadPlanTest : public PanelFixture {
protected:
    BadPlanTest() {
        WriteBytes("voklog.txt", Header + "\r\n" +
                                     TimedEntry("595", "Tue", "15/12/26", "09:00:00", "04:57:00") +
                                     "\r\n");
        fs::create_directory("history");
        WriteBytes("history/voklog-2026-11-30.txt",
                   Header + "\r\n" + TimedEntry("700", "Mon", "02/11/26", "10:00:00", "05:50:00") +
                       "\r\n\r\nVoks Used = 700\r\n");
    }

    void OpenPeriodWindow() {
        Form1().Period->trigger();
        ASSERT_TRUE(Form5().isVisible());
    }

    // What each place that shows figures shows once a count has found the plan bad. The
    // status reads the files, as voktimer --status does.
    void ExpectEveryPlaceShowsTheErrorAlone(std::size_t noticesBefore);
};

struct Place {
    const char* Where;
    std::function<QString(BadPlanTest&)> Shown;
};

// The first row of the past periods, and whether any row is over an allowance or the chart,
// which draws the allowance, is up.
QString PastPeriodsShown(const TForm5& form5) {
    const QTableWidget& list = *form5.PeriodList;
    QString shown = list.item(0, 0) != nullptr ? list.item(0, 0)->text() : QString();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.item(row, 5) != nullptr && !list.item(row, 5)->text().isEmpty()) {
            shown += " [over]";
        }
    }
    return shown + (form5.PastChart->isHidden() ? "" : " [chart]");
}

// The figures of This period, and the projection, warning and chart beside them if shown.
QString ThisPeriodShown(const TForm5& form5) {
    QString shown = form5.PaceFigures->text();
    if (!form5.Projection->text().isEmpty()) {
        shown += " [projection] " + form5.Projection->text();
    }
    if (!form5.PaceWarningIcon->isHidden()) {
        shown += " [warning]";
    }
    return shown + (form5.PeriodChart->isHidden() ? "" : " [chart]");
}

QString StatusShown() {
    try {
        return QString::fromStdString(StatusLineText(ReadCallStatus(0)));
    } catch (const PlanError& error) {
        return QString::fromStdString(ErrorReportText(error.Message()));
    }
}

void BadPlanTest::ExpectEveryPlaceShowsTheErrorAlone(std::size_t noticesBefore) {
    ASSERT_FALSE(platform.Errors.empty());
    EXPECT_EQ(platform.Errors.back(), BadPlanError) << "the window reports it";
    const Place places[] = {
        {"This period", [](BadPlanTest& t) { return ThisPeriodShown(t.Form5()); }},
        {"Past periods", [](BadPlanTest& t) { return PastPeriodsShown(t.Form5()); }},
        {"the panel's tooltip",
         [](BadPlanTest& t) {
             return t.platform.ToolTips.empty() ? QString() : t.platform.ToolTips.back();
         }},
        {"the panel menu's status entry",
         [](BadPlanTest& t) { return t.panel->StatusEntry->text(); }},
        {"the status", [](BadPlanTest&) { return StatusShown(); }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.Where);
        EXPECT_EQ(place.Shown(*this), BadPlanError);
    }
    // The notices carry figures only: none is sent.
    for (std::size_t i = noticesBefore; i < platform.Notifications.size(); ++i) {
        ADD_FAILURE() << "a notice: " << platform.Notifications[i].Summary.toStdString() << ": "
                      << platform.Notifications[i].Body.toStdString();
    }
    // Mended, the figures come back everywhere at the next count.
    WriteBytes("vokplan.toml", GoodPlan);
    Form1().ResetButton->click();
    EXPECT_EQ(platform.ToolTips.back(), "405 Voks left (6:45)");
    EXPECT_EQ(Form5().PaceFigures->text().split('\n').value(1),
              "Used 595 Voks, left 405 Voks of 1000 Voks");
    EXPECT_FALSE(Form5().PastChart->isHidden());
    EXPECT_EQ(Form5().PeriodList->item(0, 1)->text(), "700");
}

// With a bad plan from the start, nothing is counted by the built-in plan in its place.
TEST_F(BadPlanTest, AtStartUpNoPlaceShowsFiguresOfAnotherPlan) {
    WriteBytes("vokplan.toml", BadPlan);
    StartWithPanel();
    OpenPeriodWindow();
    ExpectEveryPlaceShowsTheErrorAlone(0);
}

// A plan broken after a good count: the figures that count made are not shown as the plan's.
TEST_F(BadPlanTest, BrokenAfterACountNoPlaceKeepsTheOldFigures) {
    WriteBytes("vokplan.toml", GoodPlan);
    StartWithPanel();
    OpenPeriodWindow();
    ASSERT_TRUE(platform.Errors.empty());
    ASSERT_EQ(platform.ToolTips.back(), "405 Voks left (6:45)");
    WriteBytes("vokplan.toml", BadPlan);
    const std::size_t noticesBefore = platform.Notifications.size();
    Form1().ResetButton->click();
    ExpectEveryPlaceShowsTheErrorAlone(noticesBefore);
}

} // namespace
} // namespace vok::ui::testing
