// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"

namespace vok::charts {

// The period by day in two panels over the same dates: above, the use so far by the period's
// own calls, the even pace, the allowance and today as lines; below, a bar a day on a scale of
// its own.
PeriodChart* MakePeriodChartView(QWidget& parent);

} // namespace vok::charts
