// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PastChartView.h"

#include "charts/ChartLook.h"
#include "charts/ChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace vok::charts {

namespace {

class PastChartView final : public ChartView<PastChartData> {
public:
    explicit PastChartView(QWidget& parent);

private:
    void Draw(const PastChartData& figures) override;

    QBarSet* periodBars_ = new QBarSet(QStringLiteral("Voks used"));
    QLineSeries* allowance_ =
        NewLine(QStringLiteral("Allowance"), QColor(200, 0, 0), 1.5, Qt::DashLine);
    QCategoryAxis* periods_ = nullptr;
    QValueAxis* units_ = nullptr;
};

PastChartView::PastChartView(QWidget& parent) : ChartView(parent) {
    QChart& chart = *this->chart();
    auto* bars = new QBarSeries;
    bars->append(periodBars_);
    chart.addSeries(bars);
    chart.addSeries(allowance_);
    periods_ = AddPlaceAxis(chart);
    units_ = AddUnitAxis(chart, Qt::AlignLeft);
    // Each series, bars and the allowance line alike, is attached to both axes, so they share one
    // scale of places and one of units.
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(periods_);
        series->attachAxis(units_);
    }
}

void PastChartView::Draw(const PastChartData& figures) {
    QList<qreal> bars;
    bars.reserve(static_cast<qsizetype>(figures.Units.size()));
    // The scale starts from the allowance, so its line stays in view even when every period used
    // less.
    auto top = static_cast<qreal>(figures.Allowance);
    for (const std::int64_t units : figures.Units) {
        bars.append(static_cast<qreal>(units));
        top = std::max(top, bars.back());
    }
    periodBars_->remove(0, periodBars_->count());
    periodBars_->append(bars);
    const auto allowance = static_cast<qreal>(figures.Allowance);
    // With no bars the line still spans one place, -0.5 to 0.5, as SetPlaceLabels sets at least
    // one place; with 3 periods it runs from -0.5 to 2.5, the bars' outer edges.
    const qreal end = static_cast<qreal>(std::max<qsizetype>(bars.size(), 1)) - 0.5;
    allowance_->replace({QPointF(-0.5, allowance), QPointF(end, allowance)});
    SetUnitRange(*units_, top, PlotArea(*this).height());
    // The width is measured again after the unit range is set, as the new scale's labels can
    // change the plot's width.
    SetPlaceLabels(*periods_, figures.Labels, figures.Units.size(), PlotArea(*this).width());
}

} // namespace

PastChart* MakePastChartView(QWidget& parent) {
    return new PastChartView(parent);
}

} // namespace vok::charts
