// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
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

// The heights of the chart's bars, as drawn.
inline QList<qreal> BarsIn(QWidget* place) {
    QList<qreal> values;
    QChartView* view = ChartViewIn(place);
    if (view == nullptr) {
        return values;
    }
    for (QAbstractSeries* series : view->chart()->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series); bars != nullptr) {
            const QBarSet& set = *bars->barSets().front();
            for (int i = 0; i < set.count(); ++i) {
                values.append(set.at(i));
            }
        }
    }
    return values;
}

} // namespace vok::ui::testing
