// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartFigures.h"

#include <gtest/gtest.h>

namespace vok::ui::testing {
namespace {

std::vector<std::string> TextsOf(const std::vector<charts::AxisLabel>& labels) {
    std::vector<std::string> texts;
    for (const charts::AxisLabel& label : labels) {
        texts.push_back(label.Text + "@" + std::to_string(label.Place));
    }
    return texts;
}

TEST(ChartFigures, ThePeriodByDayWithADateEachWeekFromTheFirstDay) {
    Plan plan;
    plan.Period = PlanPeriod{{2026, 11, 1}, PeriodUnit::Months, 1};
    UseByDay use;
    use.Days = {{{2026, 11, 2}, 12, 1, 0}, {{2026, 11, 20}, 3, 1, 0}};
    const charts::PeriodChartData chart = PeriodChartOf(PaceOf(use, 15, plan, {2026, 11, 20}, 4));
    ASSERT_EQ(chart.UnitsOfDay.size(), 30U);
    EXPECT_EQ(chart.UnitsOfDay[1], 12);
    EXPECT_EQ(chart.UnitsOfDay[19], 7); // the running call counts as today's
    EXPECT_EQ(chart.Today, 19);
    EXPECT_EQ(chart.Allowance, 600);
    EXPECT_EQ(TextsOf(chart.Labels),
              (std::vector<std::string>{"01/11/26@0", "08/11/26@7", "15/11/26@14", "22/11/26@21",
                                        "29/11/26@28"}));
}

PastPeriod Period(const std::string& path, std::optional<CivilDate> last, std::int64_t units) {
    PastPeriod period;
    period.Path = path;
    period.First = last;
    period.Last = last;
    period.Summary = units;
    return period;
}

TEST(ChartFigures, PastPeriodsOldestFirstWithoutTheUnreadableAndInWords) {
    PastPeriod unreadable = Period("history/voklog-2026-11-15.txt", std::nullopt, 0);
    unreadable.Error = "not a file";
    // Newest first, as ReadPastPeriods lists them; the oldest is an old log with no calls.
    const std::vector<PastPeriod> periods{
        Period("history/voklog-2026-11-30.txt", CivilDate{2026, 11, 3}, 50), unreadable,
        Period("history/voklog-2026-10-31.txt", CivilDate{2026, 10, 1}, 650),
        Period("voklog.old", std::nullopt, 0)};
    const charts::PastChartData chart = PastChartOf(periods, 600);
    EXPECT_EQ(chart.Units, (std::vector<std::int64_t>{0, 650, 50}));
    EXPECT_EQ(TextsOf(chart.Labels),
              (std::vector<std::string>{"voklog.old@0", "01/10/26@1", "03/11/26@2"}));
    EXPECT_EQ(chart.Allowance, 600);
    EXPECT_EQ(PastChartText(chart),
              "Voks used in each past period, oldest first, by its last call's date, against the "
              "allowance of 600 Voks: voklog.old 0 Voks; 01/10/26 650 Voks, over the allowance; "
              "03/11/26 50 Voks.");
    EXPECT_EQ(PastChartText(PastChartOf({}, 1)),
              "Voks used in each past period, oldest first, by its last call's date, against the "
              "allowance of 1 Vok: none kept.");
}

} // namespace
} // namespace vok::ui::testing
