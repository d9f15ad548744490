// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"
#include "core/PastPeriods.h"
#include "core/PeriodPace.h"
#include "core/Plan.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vok::ui {

// What the Period window hands the chart module, worked out from the figures it shows.

// The period by day, with a label each week from the first day; the pace must have a period.
charts::PeriodChartData PeriodChartOf(const PeriodPace& pace);

// The kept periods oldest first, each labelled by its period, first to last day: with a plan
// period, the one holding its last call, else the days of its first and last call (one date
// when they are one day; its file's name when it holds no call). A file that cannot be read
// has no bar.
charts::PastChartData PastChartOf(const std::vector<PastPeriod>& periods, const Tariff& plan);
// That label.
std::string PastPeriodLabel(const PastPeriod& period, const std::optional<PlanPeriod>& planPeriod);
// That chart in words, for screen readers.
std::string PastChartText(const charts::PastChartData& chart);

// A file's name as the folder shows it: the history folder's files by their own name.
QString FileNameText(const std::string& path);

} // namespace vok::ui
