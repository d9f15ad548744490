// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"

#include <QtCore/qnamespace.h>
#include <QtGlobal>
#include <cstddef>
#include <vector>

class QChart;
class QChartView;
class QCategoryAxis;
class QColor;
class QFont;
class QLineSeries;
class QRectF;
class QString;
class QValueAxis;

namespace vok::charts {

// A chart in the Period window's look, its texts in the window's font: square corners, thin
// margins, the legend below.
QChart* NewChart(const QFont& font);

// Screen readers are told that the charts' views are charts; Qt takes a view of scenes for a
// mere filler. Once per process, before the first view is made.
void AnnounceViewsAsCharts();

// The axis of the bars' places, below the plot, and an axis of units at one side.
QCategoryAxis* AddPlaceAxis(QChart& chart);
QValueAxis* AddUnitAxis(QChart& chart, Qt::Alignment side);

// A line in the theme's next colour, or drawn with the given pen.
QLineSeries* NewLine(const QString& name);
QLineSeries* NewLine(const QString& name, const QColor& colour, qreal width, Qt::PenStyle style);

// The chart laid out at the view's size now, not at the next paint (a view not yet shown has
// not had its size): its plot's place and size, as it will be drawn.
QRectF PlotArea(QChartView& view);

// From 0 to a round figure a little over top, in whole-unit steps. Qt Charts cuts short a label
// taller than the plot's height over the labels less their padding: only as many steps are
// made as have room for their labels at the plot's height.
void SetUnitRange(QValueAxis& axis, qreal top, qreal plotHeight);

// Puts the labels under the places, from -0.5 to places - 0.5. Qt Charts cuts a label short
// when it is wider than the plot over one more than the labels, and hides one that overlaps
// the last; so every second (third, ...) is kept, evenly from the first, when all do not fit
// the plot's width.
void SetPlaceLabels(QCategoryAxis& axis, const std::vector<AxisLabel>& labels, std::size_t places,
                    qreal plotWidth);

} // namespace vok::charts
