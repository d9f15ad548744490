// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/ChartFigures.h"

#include "core/BillingPeriod.h"
#include "core/DateTime.h"

namespace vok::ui {

charts::PeriodChartData PeriodChartOf(const PeriodPace& pace) {
    charts::PeriodChartData chart;
    chart.UnitsOfDay = pace.UnitsOfDay;
    // pace.Day counts from 1 and the chart counts from 0, so day 1 becomes index 0.
    chart.Today = pace.Day - 1;
    chart.Allowance = pace.Allowance;
    // Dereferences Period unchecked; this is the header's rule that the pace must have a period.
    const std::int64_t first = DaysFromCivil(pace.Period->First);
    // A label every seventh day from index 0: for Days 30, labels at 0, 7, 14, 21 and 28, each
    // dated by adding its offset to the period's first day.
    for (std::int64_t day = 0; day < pace.Days; day += 7) {
        chart.Labels.push_back({DateText(CivilFromDays(first + day)), day});
    }
    return chart;
}

std::string PastPeriodLabel(const PastPeriod& period, const std::optional<PlanPeriod>& planPeriod) {
    if (!period.First || !period.Last) {
        // A period with no call has no dates, so its file's name stands in.
        return FileNameText(period.Path).toUtf8().toStdString();
    }
    CivilDate first = *period.First;
    CivilDate last = *period.Last;
    if (planPeriod) {
        // The billing period around the last call replaces both call dates, so the label spans the
        // whole period, not only the days with calls.
        const BillingPeriod billing = PeriodContaining(*planPeriod, last);
        first = billing.First;
        last = billing.Last;
    }
    // Joined by an en dash when the days differ.
    return first == last ? DateText(first) : DateText(first) + "\u2013" + DateText(last);
}

charts::PastChartData PastChartOf(const std::vector<PastPeriod>& periods, const Tariff& plan) {
    charts::PastChartData chart;
    chart.Allowance = plan.Allowance;
    // Walked from the back, so the last entry of periods becomes the first bar.
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        // Unreadable files are skipped. Each label's position is the index its bar is about to
        // get, so Labels and Units stay paired index by index.
        if (!it->Error.empty()) {
            continue;
        }
        chart.Labels.push_back(
            {PastPeriodLabel(*it, plan.Period), static_cast<std::int64_t>(chart.Units.size())});
        chart.Units.push_back(it->VoksUsed());
    }
    return chart;
}

std::string PastChartText(const charts::PastChartData& chart) {
    std::string text = "Voks used in each past period, oldest first, by its first and last day, "
                       "against the allowance of " +
                       VoksText(chart.Allowance) + ":";
    if (chart.Units.empty()) {
        return text + " none kept.";
    }
    // Indexes Labels by the bar's index, relying on the pairing PastChartOf keeps: each entry is
    // joined to the previous one by "; ", and a bar above the allowance is flagged.
    for (std::size_t i = 0; i < chart.Units.size(); ++i) {
        text += (i == 0 ? " " : "; ") + chart.Labels[i].Text + " " + VoksText(chart.Units[i]) +
                (chart.Units[i] > chart.Allowance ? ", over the allowance" : "");
    }
    return text + ".";
}

QString FileNameText(const std::string& path) {
    // Keeps what follows the last slash; a path with no slash is returned whole, one character per
    // byte.
    const auto slash = path.rfind('/');
    return QString::fromLatin1(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace vok::ui
