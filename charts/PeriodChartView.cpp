// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PeriodChartView.h"

#include "charts/ChartLook.h"
#include "charts/ChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace vok::charts {

namespace {

const QColor BarColour(0x20, 0x9f, 0xdf);
// The share of the view's height the use so far takes; the day bars have the rest.
constexpr qreal LinesShare = 0.55;

QRectF LaidOut(QChart& chart, const QRectF& geometry) {
    chart.setPlotArea(QRectF()); // laid out by the chart again
    chart.setGeometry(geometry);
    chart.layout()->activate();
    return chart.plotArea();
}

class PeriodChartView final : public ChartView<PeriodChartData> {
public:
    explicit PeriodChartView(QWidget& parent);

private:
    void Draw(const PeriodChartData& figures) override;
    // Both panels' plots over the same width, so that a day stands at one place in both.
    void AlignPlots(qreal& plotHeight, qreal& barsHeight, qreal& plotWidth);

    // The use so far against the even pace and the allowance, above; the days' own bars below,
    // on a scale of their own.
    QChart* days_;
    QBarSet* dayBars_ = new QBarSet(QStringLiteral("Voks a day"));
    QLineSeries* used_ = NewLine(QStringLiteral("Used in the period"));
    QLineSeries* evenPace_ = NewLine(QStringLiteral("Even pace"), Qt::darkGray, 1.5, Qt::DashLine);
    QLineSeries* allowance_ =
        NewLine(QStringLiteral("Allowance"), QColor(200, 0, 0), 1.5, Qt::DashLine);
    QLineSeries* today_ = NewLine(QStringLiteral("Today"), QColor(200, 0, 0), 2, Qt::SolidLine);
    QCategoryAxis* linePlaces_ = nullptr;
    QCategoryAxis* barPlaces_ = nullptr;
    QValueAxis* units_ = nullptr;
    QValueAxis* dayUnits_ = nullptr;
};

PeriodChartView::PeriodChartView(QWidget& parent)
    : ChartView(parent), days_(NewChart(parent.font())) {
    QChart& lines = *chart();
    // The bars named first in the lines' legend, by a series that draws nothing.
    auto* named = new QBarSeries;
    auto* marker = new QBarSet(dayBars_->label());
    marker->setColor(BarColour);
    marker->setBorderColor(BarColour);
    named->append(marker);
    lines.addSeries(named);
    for (QLineSeries* line : {used_, evenPace_, allowance_, today_}) {
        lines.addSeries(line);
    }
    linePlaces_ = AddPlaceAxis(lines);
    linePlaces_->setLabelsVisible(false); // the dates stand under the bars
    units_ = AddUnitAxis(lines, Qt::AlignLeft);
    for (QAbstractSeries* series : lines.series()) {
        series->attachAxis(linePlaces_);
        series->attachAxis(units_);
    }
    // The bars' panel, in the same scene, under the lines' one; its legend is the lines' own.
    scene()->addItem(days_);
    dayBars_->setColor(BarColour);
    dayBars_->setBorderColor(BarColour);
    auto* bars = new QBarSeries;
    bars->append(dayBars_);
    bars->setBarWidth(0.8);
    days_->addSeries(bars);
    barPlaces_ = AddPlaceAxis(*days_);
    dayUnits_ = AddUnitAxis(*days_, Qt::AlignLeft);
    dayUnits_->setLinePenColor(BarColour);
    bars->attachAxis(barPlaces_);
    bars->attachAxis(dayUnits_);
    days_->legend()->hide();
    // Above both panels, so that the lines' plot and the bars' stand together.
    lines.legend()->setAlignment(Qt::AlignTop);
}

void PeriodChartView::AlignPlots(qreal& plotHeight, qreal& barsHeight, qreal& plotWidth) {
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    const qreal split = std::round(whole.height() * LinesShare);
    const QRectF linesPlot = LaidOut(*chart(), QRectF(0, 0, whole.width(), split));
    const QRectF barsPlot =
        LaidOut(*days_, QRectF(0, split, whole.width(), whole.height() - split));
    const qreal left = std::max(linesPlot.left(), barsPlot.left());
    const qreal right = std::min(linesPlot.right(), barsPlot.right());
    chart()->setPlotArea(QRectF(left, linesPlot.top(), right - left, linesPlot.height()));
    days_->setPlotArea(QRectF(left, barsPlot.top(), right - left, barsPlot.height()));
    plotHeight = linesPlot.height();
    barsHeight = barsPlot.height();
    plotWidth = right - left;
}

void PeriodChartView::Draw(const PeriodChartData& figures) {
    const auto days = static_cast<qsizetype>(figures.UnitsOfDay.size());
    QList<qreal> bars;
    QList<QPointF> used;
    bars.reserve(days);
    used.reserve(days);
    // The line is the period's own calls: what came before it is the period before's.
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
    const qreal first = -0.5;
    const qreal end = static_cast<qreal>(days) - 0.5;
    evenPace_->replace({QPointF(first, 0), QPointF(end, allowance)});
    allowance_->replace({QPointF(first, allowance), QPointF(end, allowance)});
    qreal plotHeight = 0;
    qreal barsHeight = 0;
    qreal plotWidth = 0;
    AlignPlots(plotHeight, barsHeight, plotWidth);
    SetUnitRange(*units_, std::max(allowance, sum), plotHeight);
    SetUnitRange(*dayUnits_, mostInADay, barsHeight);
    const auto today = static_cast<qreal>(figures.Today);
    today_->replace({QPointF(today, 0), QPointF(today, units_->max())});
    // The scales' labels may be wider now: the plots are aligned again before the dates.
    AlignPlots(plotHeight, barsHeight, plotWidth);
    SetPlaceLabels(*linePlaces_, {}, static_cast<std::size_t>(days), plotWidth);
    SetPlaceLabels(*barPlaces_, figures.Labels, static_cast<std::size_t>(days), plotWidth);
}

} // namespace

PeriodChart* MakePeriodChartView(QWidget& parent) {
    return new PeriodChartView(parent);
}

} // namespace vok::charts
