// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"
#include "core/PastPeriods.h"
#include "core/PeriodPace.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace vok::ui {

// What the Period window hands the chart module, worked out from the figures it shows.

// The period by day, with a label each week from the first day; the pace must have a period.
charts::PeriodChartData PeriodChartOf(const PeriodPace& pace);

// The kept periods oldest first, each labelled by its last call's date (its file's name when
// it holds no call); a file that cannot be read has no bar.
charts::PastChartData PastChartOf(const std::vector<PastPeriod>& periods, std::int32_t allowance);
// That chart in words, for screen readers.
std::string PastChartText(const charts::PastChartData& chart);

// A file's name as the folder shows it: the history folder's files by their own name.
QString FileNameText(const std::string& path);

} // namespace vok::ui
