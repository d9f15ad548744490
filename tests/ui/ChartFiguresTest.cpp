// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/ChartFigures.h"

#include <gtest/gtest.h>

namespace vok::ui::testing {
namespace {

// Joins each label's text and place as "text@place", so a whole label list compares as one vector
// and a mismatch prints every label.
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
    // A one-month period from 1 November covers November's 30 days, one entry per day indexed from
    // the period's first day.
    ASSERT_EQ(chart.UnitsOfDay.size(), 30U);
    EXPECT_EQ(chart.UnitsOfDay[1], 12);
    // 20 November is index 19; the 3 units kept that day plus the 4 passed last to PaceOf give 7.
    EXPECT_EQ(chart.UnitsOfDay[19], 7); // the running call counts as today's
    EXPECT_EQ(chart.Today, 19);
    // The plan sets no allowance, so 600 is the default that PastChartOf also gives below.
    EXPECT_EQ(chart.Allowance, 600);
    // A date label falls every seven days from index 0, so the places are 0, 7, 14, 21 and 28.
    EXPECT_EQ(TextsOf(chart.Labels),
              (std::vector<std::string>{"01/11/26@0", "08/11/26@7", "15/11/26@14", "22/11/26@21",
                                        "29/11/26@28"}));
}

// When no first day is given, First takes Last, so the period covers a single day and is labelled
// by that date alone.
PastPeriod Period(const std::string& path, std::optional<CivilDate> last, std::int64_t units,
                  std::optional<CivilDate> first = std::nullopt) {
    PastPeriod period;
    period.Path = path;
    period.First = first ? first : last;
    period.Last = last;
    period.Summary = units;
    return period;
}

TEST(ChartFigures, PastPeriodsOldestFirstWithoutTheUnreadableAndInWords) {
    // A period with an Error set is left out of the chart, which is why only three bars remain.
    PastPeriod unreadable = Period("history/voklog-2026-11-15.txt", std::nullopt, 0);
    unreadable.Error = "not a file";
    // Newest first, as ReadPastPeriods lists them; the oldest is an old log with no calls.
    const std::vector<PastPeriod> periods{
        Period("history/voklog-2026-11-30.txt", CivilDate{2026, 11, 3}, 50), unreadable,
        Period("history/voklog-2026-10-31.txt", CivilDate{2026, 10, 21}, 650,
               CivilDate{2026, 10, 1}),
        Period("voklog.old", std::nullopt, 0)};
    Plan plan;
    const charts::PastChartData chart = PastChartOf(periods, plan);
    // The list arrives newest first and is reversed, so the old log with no calls comes first with
    // 0.
    EXPECT_EQ(chart.Units, (std::vector<std::int64_t>{0, 650, 50}));
    // Without a plan period, a period runs from its first call to its last.
    EXPECT_EQ(TextsOf(chart.Labels),
              (std::vector<std::string>{"voklog.old@0", "01/10/26\u201321/10/26@1", "03/11/26@2"}));
    EXPECT_EQ(chart.Allowance, 600);
    // Only 650 exceeds the allowance of 600, so only that period gets "over the allowance".
    EXPECT_EQ(PastChartText(chart),
              "Voks used in each past period, oldest first, by its first and last day, against "
              "the allowance of 600 Voks: voklog.old 0 Voks; 01/10/26\u201321/10/26 650 Voks, over "
              "the allowance; 03/11/26 50 Voks.");
    // An allowance of 1 gives the singular "Vok", and an empty list reads "none kept".
    plan.Allowance = 1;
    EXPECT_EQ(PastChartText(PastChartOf({}, plan)),
              "Voks used in each past period, oldest first, by its first and last day, against "
              "the allowance of 1 Vok: none kept.");
}

// With a plan period, each is the billing period of its last call, not that call's date.
TEST(ChartFigures, PastPeriodsAreLabelledByTheirBillingPeriod) {
    Plan plan;
    plan.Period = PlanPeriod{{2026, 9, 15}, PeriodUnit::Months, 1};
    // With periods starting on the 15th, a last call on 3 November falls in 15/10–14/11; its first
    // call on 20 October does not change the label.
    const std::vector<PastPeriod> periods{
        Period("history/voklog-2026-11-14.txt", CivilDate{2026, 11, 3}, 50,
               CivilDate{2026, 10, 20}),
        Period("history/voklog-2026-10-14.txt", CivilDate{2026, 9, 15}, 80)};
    EXPECT_EQ(TextsOf(PastChartOf(periods, plan).Labels),
              (std::vector<std::string>{"15/09/26\u201314/10/26@0", "15/10/26\u201314/11/26@1"}));
}

} // namespace
} // namespace vok::ui::testing
