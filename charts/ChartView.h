// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"
#include "charts/ChartLook.h"

#include <QChartView>

namespace vok::charts {

// A chart's own view, made in its parent and in its parent's font.
template <typename Data> class ChartView : public QChartView, public Chart<Data> {
public:
    explicit ChartView(QWidget& parent) : QChartView(NewChart(parent.font()), &parent) {
        AnnounceViewsAsCharts();
        setRenderHint(QPainter::Antialiasing);
    }
    QWidget& View() override { return *this; }
};

} // namespace vok::charts
