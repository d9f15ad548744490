// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a chart module of another build of the program: its entry is found, but its
// interface's number is not this build's.
#include "charts/ChartData.h"

extern "C" __attribute__((visibility("default"))) const vok::charts::ChartModule* VokChartModule() {
    static const vok::charts::ChartModule module{vok::charts::ChartInterface + 1, nullptr, nullptr};
    return &module;
}
