// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"

namespace vok::charts {

// The period by day: a bar a day on the right-hand axis, and on the left the use so far, the
// even pace and today as lines.
PeriodChart* MakePeriodChartView(QWidget& parent);

} // namespace vok::charts
