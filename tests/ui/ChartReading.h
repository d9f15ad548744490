// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QList>
#include <QWidget>
#include <gtest/gtest.h>

namespace vok::ui::testing {

// The chart the module made in a window's chart place; a failure when the place holds none.
inline QChartView* ChartViewIn(QWidget* place) {
    auto* view = qobject_cast<QChartView*>(place);
    EXPECT_NE(view, nullptr) << "no chart in its place";
    return view;
}

// The view's charts: its own first, then the panels beside it in its scene.
inline QList<QChart*> ChartsIn(const QChartView& view) {
    QList<QChart*> charts{view.chart()};
    for (QGraphicsItem* item : view.scene()->items()) {
        if (auto* chart = dynamic_cast<QChart*>(item); chart != nullptr && chart != view.chart()) {
            charts.append(chart);
        }
    }
    return charts;
}

// The chart's bars, in whichever panel: the series whose bars have places (a series that
// only names them in a legend has none).
inline QBarSeries* BarSeriesIn(const QChartView& view) {
    for (QChart* chart : ChartsIn(view)) {
        for (QAbstractSeries* series : chart->series()) {
            if (auto* bars = qobject_cast<QBarSeries*>(series);
                bars != nullptr && bars->barSets().front()->count() > 0) {
                return bars;
            }
        }
    }
    return nullptr;
}

// The heights of the chart's bars, as drawn.
inline QList<qreal> BarsIn(QWidget* place) {
    QList<qreal> values;
    QChartView* view = ChartViewIn(place);
    const QBarSeries* bars = view != nullptr ? BarSeriesIn(*view) : nullptr;
    if (bars == nullptr) {
        return values;
    }
    const QBarSet& set = *bars->barSets().front();
    for (int i = 0; i < set.count(); ++i) {
        values.append(set.at(i));
    }
    return values;
}

} // namespace vok::ui::testing
