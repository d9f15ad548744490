// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Period window and the chart module share: plain figures in, a widget out. No Qt
// Charts type appears here, so the window builds and starts without that library.

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace vok::charts {

// A label under the bars, at a bar's place (the first bar is at 0). UTF-8.
struct AxisLabel {
    std::string Text;
    std::int64_t Place = 0;
};

// The period by day: a bar a day, the use so far up to today (the days' own units, so the
// period's own calls), the even pace from 0 to the allowance over the period, and the
// allowance.
struct PeriodChartData {
    std::vector<std::int64_t> UnitsOfDay;
    std::int64_t Today = 0; // today's place among the days
    std::int64_t Allowance = 0;
    std::vector<AxisLabel> Labels;
};

// A bar for each past period, oldest first, beside the allowance.
struct PastChartData {
    std::vector<std::int64_t> Units;
    std::vector<AxisLabel> Labels;
    std::int64_t Allowance = 0;
};

// A chart made by the module, drawn in its own widget; the widget's parent owns it.
template <typename Data> class Chart {
public:
    virtual QWidget& View() = 0;
    // Draws the figures in place of the last ones.
    virtual void Show(const Data& figures) = 0;

protected:
    Chart() = default;
    ~Chart() = default;
    Chart(const Chart&) = default;
    Chart& operator=(const Chart&) = default;
};

using PeriodChart = Chart<PeriodChartData>;
using PastChart = Chart<PastChartData>;

// What the module's entry gives. Interface tells a module of another build of the program from
// this one's: the window uses none whose number differs.
struct ChartModule {
    int Interface;
    PeriodChart* (*MakePeriodChart)(QWidget& parent);
    PastChart* (*MakePastChart)(QWidget& parent);
};

inline constexpr int ChartInterface = 1;
// The module's one exported function, found by this name.
inline constexpr char ChartModuleEntry[] = "VokChartModule";
using ChartModuleEntryFunction = const ChartModule* (*)();

} // namespace vok::charts
