// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartLook.h"

#include <QAccessibleWidget>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vok::charts {

namespace {

// What Qt Charts leaves between a label and its neighbours, on each side, and a little for the
// rounding of text sizes.
constexpr qreal LabelPadding = 4;
constexpr qreal SizeSlack = 3;

// The widest of the labels, in the axis's font.
qreal WidestLabel(const QCategoryAxis& axis, const std::vector<AxisLabel>& labels) {
    const QFontMetricsF metrics(axis.labelsFont());
    qreal widest = 0;
    for (const AxisLabel& label : labels) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(label.Text)));
    }
    return widest;
}

// Keeping one label in every step, how many are kept.
std::size_t KeptOf(std::size_t labels, std::size_t step) {
    return (labels + step - 1) / step;
}

// The smallest step at which the labels kept fit the plot's width.
std::size_t StepThatFits(std::size_t labels, qreal widest, qreal plotWidth) {
    std::size_t step = 1;
    while (step < labels && plotWidth / static_cast<qreal>(KeptOf(labels, step) + 1) <
                                widest + 2 * LabelPadding + SizeSlack) {
        ++step;
    }
    return step;
}

// The most steps whose labels, one more than the steps, fit the plot's height.
int MostSteps(const QValueAxis& axis, qreal plotHeight) {
    const qreal each = QFontMetricsF(axis.labelsFont()).height() + 2 * LabelPadding + SizeSlack;
    return std::max(1, static_cast<int>(plotHeight / each) - 1);
}

// The least of 1, 2, 5, 10, 20, 25, 50, 100, ... that reaches top in that many steps.
qreal RoundStep(qreal top, int steps) {
    for (qreal decade = 1;; decade *= 10) {
        for (const qreal multiple : {1.0, 2.0, 2.5, 5.0}) {
            const qreal step = multiple * decade;
            if (step == std::floor(step) && step * steps >= top) {
                return step;
            }
        }
    }
}

// The charts' views have no meta-object of their own, so Qt asks for them as QChartView.
QAccessibleInterface* ChartOrNothing(const QString& className, QObject* object) {
    if (className == QLatin1String("QChartView") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    return nullptr;
}

} // namespace

void AnnounceViewsAsCharts() {
    static const bool installed = [] {
        QAccessible::installFactory(&ChartOrNothing);
        return true;
    }();
    (void)installed;
}

QChart* NewChart(const QFont& font) {
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    // The plot gets the room Qt's default frame around the chart would take.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // Qt draws the shadow inside the view, as a grey band along two sides.
    chart->setDropShadowEnabled(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(font);
    return chart;
}

QCategoryAxis* AddPlaceAxis(QChart& chart) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(chart.legend()->font());
    chart.addAxis(axis, Qt::AlignBottom);
    return axis;
}

QValueAxis* AddUnitAxis(QChart& chart, Qt::Alignment side) {
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setLabelsFont(chart.legend()->font());
    chart.addAxis(axis, side);
    return axis;
}

QLineSeries* NewLine(const QString& name) {
    auto* line = new QLineSeries;
    line->setName(name);
    return line;
}

QLineSeries* NewLine(const QString& name, const QColor& colour, qreal width, Qt::PenStyle style) {
    QLineSeries* line = NewLine(name);
    QPen pen(style);
    pen.setColor(colour);
    pen.setWidthF(width);
    line->setPen(pen);
    return line;
}

QRectF PlotArea(QChartView& view) {
    QChart& chart = *view.chart();
    chart.resize(view.size());
    chart.layout()->activate();
    return chart.plotArea();
}

void SetUnitRange(QValueAxis& axis, qreal top, qreal plotHeight) {
    const qreal reach = std::max<qreal>(top * 1.05, 1);
    const int most = MostSteps(axis, plotHeight);
    const qreal step = RoundStep(reach, most);
    const int steps = std::clamp(static_cast<int>(std::ceil(reach / step)), 1, most);
    axis.setRange(0, step * steps);
    axis.setTickCount(steps + 1);
}

void SetPlaceLabels(QCategoryAxis& axis, const std::vector<AxisLabel>& labels, std::size_t places,
                    qreal plotWidth) {
    for (const QString& label : axis.categoriesLabels()) {
        axis.remove(label);
    }
    axis.setRange(-0.5, static_cast<qreal>(std::max<std::size_t>(places, 1)) - 0.5);
    const std::size_t step = StepThatFits(labels.size(), WidestLabel(axis, labels), plotWidth);
    for (std::size_t i = 0; i < labels.size(); i += step) {
        axis.append(QString::fromUtf8(labels[i].Text), static_cast<qreal>(labels[i].Place));
    }
}

} // namespace vok::charts
