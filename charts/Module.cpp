// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry, the one name it exports; the window finds it by ChartModuleEntry.
#include "charts/ChartData.h"
#include "charts/PastChartView.h"
#include "charts/PeriodChartView.h"

extern "C" __attribute__((visibility("default"))) const vok::charts::ChartModule* VokChartModule() {
    static const vok::charts::ChartModule module{vok::charts::ChartInterface,
                                                 &vok::charts::MakePeriodChartView,
                                                 &vok::charts::MakePastChartView};
    return &module;
}
