// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"

namespace vok::charts {

// A bar for each past period and the allowance as a line, on one axis of units.
PastChart* MakePastChartView(QWidget& parent);

} // namespace vok::charts
