// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PeriodChartView.h"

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

const QColor BarColour(0x20, 0x9f, 0xdf);

class PeriodChartView final : public ChartView<PeriodChartData> {
public:
    explicit PeriodChartView(QWidget& parent);

private:
    void Draw(const PeriodChartData& figures) override;

    QBarSet* dayBars_ = new QBarSet(QStringLiteral("Voks a day"));
    QLineSeries* used_ = NewLine(QStringLiteral("Used so far"));
    QLineSeries* evenPace_ = NewLine(QStringLiteral("Even pace"), Qt::darkGray, 1.5, Qt::DashLine);
    QLineSeries* today_ = NewLine(QStringLiteral("Today"), QColor(200, 0, 0), 2, Qt::SolidLine);
    QCategoryAxis* days_ = nullptr;
    QValueAxis* units_ = nullptr;
    QValueAxis* dayUnits_ = nullptr;
};

PeriodChartView::PeriodChartView(QWidget& parent) : ChartView(parent) {
    QChart& chart = *this->chart();
    dayBars_->setColor(BarColour);
    dayBars_->setBorderColor(BarColour);
    auto* bars = new QBarSeries;
    bars->append(dayBars_);
    bars->setBarWidth(0.8);
    chart.addSeries(bars);
    for (QLineSeries* line : {used_, evenPace_, today_}) {
        chart.addSeries(line);
    }
    days_ = AddPlaceAxis(chart);
    units_ = AddUnitAxis(chart, Qt::AlignLeft);
    // A day's units are a few against the period's hundreds: on the lines' axis the bars would
    // be a pixel or two high.
    dayUnits_ = AddUnitAxis(chart, Qt::AlignRight);
    dayUnits_->setLinePenColor(BarColour);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(days_);
        series->attachAxis(series == bars ? dayUnits_ : units_);
    }
}

void PeriodChartView::Draw(const PeriodChartData& figures) {
    const auto days = static_cast<qsizetype>(figures.UnitsOfDay.size());
    QList<qreal> bars;
    QList<QPointF> used;
    bars.reserve(days);
    used.reserve(days);
    // The line starts where the period does: what came before it is the period before's.
    qreal sum = 0;
    qreal mostInADay = 0;
    for (qsizetype i = 0; i < days; ++i) {
        const auto units = static_cast<qreal>(figures.UnitsOfDay[static_cast<std::size_t>(i)]);
        bars.append(units);
        if (i <= figures.Today) {
            sum += units;
            used.append(QPointF(static_cast<qreal>(i), sum));
        }
        mostInADay = std::max(mostInADay, units);
    }
    dayBars_->remove(0, dayBars_->count());
    dayBars_->append(bars);
    used_->replace(used);
    const auto allowance = static_cast<qreal>(figures.Allowance);
    evenPace_->replace({QPointF(-0.5, 0), QPointF(static_cast<qreal>(days) - 0.5, allowance)});
    // The height is the plot's whatever the units; the width is what the units' labels leave.
    const qreal height = PlotArea(*this).height();
    SetUnitRange(*units_, std::max(allowance, sum), height);
    SetUnitRange(*dayUnits_, mostInADay, height);
    // Today's mark stands on today's bar up to the plot's top: through the bar, it would hide a
    // narrow one. The bar's top, on the lines' axis.
    const auto today = static_cast<qreal>(figures.Today);
    const auto ofToday =
        static_cast<qreal>(figures.UnitsOfDay[static_cast<std::size_t>(figures.Today)]);
    const qreal barTop = std::max<qreal>(ofToday, 0) / dayUnits_->max() * units_->max();
    today_->replace({QPointF(today, barTop), QPointF(today, units_->max())});
    SetPlaceLabels(*days_, figures.Labels, static_cast<std::size_t>(days), PlotArea(*this).width());
}

} // namespace

PeriodChart* MakePeriodChartView(QWidget& parent) {
    return new PeriodChartView(parent);
}

} // namespace vok::charts
