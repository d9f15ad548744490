// SPDX-License-Identifier: GPL-3.0-or-later
// The charts at the window's own size, as drawn: every text whole, inside the view and clear of
// the others, the dates under the plot a week apart (or evenly fewer where a week each does not
// fit), the legend beside the plot and not over it, the bars high enough to see. Run again
// under QT_SCALE_FACTOR=2 (ui_tests_scale_2), and drawn at a device pixel ratio of 2 in every
// run.
#include "core/LogEntry.h"
#include "tests/ui/ChartReading.h"
#include "tests/ui/FormsFixture.h"

#include <QAbstractBarSeries>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QValueAxis>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vok::ui::testing {
namespace {

// A text the chart shows, and where its letters are in the view.
struct ShownText {
    QString Text;
    QRectF Place;
};

// Where a text item's letters are, in the scene: its box holds the line's full height and a
// margin, so that the boxes of two labels may touch where their letters are far apart.
QRectF LettersOf(const QGraphicsTextItem& item) {
    const QTextBlock block = item.document()->firstBlock();
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF baseline =
        block.layout()->position() + QPointF(line.cursorToX(0), line.y() + line.ascent());
    const QRectF letters =
        QFontMetricsF(item.font()).tightBoundingRect(item.toPlainText()).translated(baseline);
    return item.mapRectToScene(letters);
}

std::vector<ShownText> TextsIn(const QChartView& view) {
    std::vector<ShownText> texts;
    for (QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text != nullptr && item->isVisible() && !text->toPlainText().isEmpty()) {
            texts.push_back(
                {text->toPlainText(), view.mapFromScene(LettersOf(*text)).boundingRect()});
        }
    }
    return texts;
}

// Every text whole and inside the view, and no two over each other.
void ExpectTextsReadable(const QChartView& view) {
    const std::vector<ShownText> texts = TextsIn(view);
    ASSERT_FALSE(texts.empty());
    const QRectF inside(view.rect());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ShownText& text = texts[i];
        EXPECT_FALSE(text.Text.contains("...")) << "cut short: " << text.Text.toStdString();
        EXPECT_TRUE(inside.contains(text.Place))
            << "cut off at the edge: " << text.Text.toStdString();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(text.Place.intersects(texts[j].Place))
                << text.Text.toStdString() << " over " << texts[j].Text.toStdString();
        }
    }
}

// The texts whose letters lie where the test says, left to right.
template <typename Where> QStringList LeftToRight(const QChartView& view, Where where) {
    std::vector<ShownText> found;
    for (const ShownText& text : TextsIn(view)) {
        if (where(text.Place)) {
            found.push_back(text);
        }
    }
    std::sort(found.begin(), found.end(), [](const ShownText& a, const ShownText& b) {
        return a.Place.left() < b.Place.left();
    });
    QStringList texts;
    for (const ShownText& text : found) {
        texts << text.Text;
    }
    return texts;
}

// The legend's place in the view.
QRectF LegendIn(const QChartView& view) {
    const QChart& chart = *view.chart();
    return view.mapFromScene(chart.mapToScene(chart.legend()->geometry())).boundingRect();
}

// The texts under the plot and above the legend: the labels of the places.
QStringList PlaceLabels(const QChartView& view) {
    const QBarSeries* bars = BarSeriesIn(view);
    const QChart& chart = bars != nullptr ? *bars->chart() : *view.chart();
    const double plotBottom =
        view.mapFromScene(chart.mapToScene(chart.plotArea())).boundingRect().bottom();
    const QRectF legend = LegendIn(view);
    return LeftToRight(view, [&](const QRectF& place) {
        return place.top() >= plotBottom && !legend.intersects(place);
    });
}

// The legend above or below the plot, each series named in full, in the series' order.
void ExpectLegendBesideThePlot(const QChartView& view, const QStringList& names) {
    const QChart& chart = *view.chart();
    const QRectF legend = chart.legend()->geometry();
    EXPECT_FALSE(legend.intersects(chart.plotArea()));
    EXPECT_TRUE(legend.top() >= chart.plotArea().bottom() ||
                legend.bottom() <= chart.plotArea().top());
    const QRectF shown = LegendIn(view);
    EXPECT_EQ(
        LeftToRight(view, [&](const QRectF& place) { return shown.contains(place.center()); }),
        names);
}

QRectF PlotIn(const QChartView& view, const QChart& chart) {
    return view.mapFromScene(chart.mapToScene(chart.plotArea())).boundingRect();
}

// The day bars in a panel of their own under the use so far, over the same width (a day at one
// place in both), on a scale of their own.
void ExpectBarsInAPanelUnderTheLines(const QChartView& view) {
    const QBarSeries* bars = BarSeriesIn(view);
    ASSERT_NE(bars, nullptr);
    const QChart& panel = *bars->chart();
    const QChart& lines = *view.chart();
    ASSERT_NE(&panel, &lines) << "the bars share the lines' plot";
    const QRectF linesPlot = PlotIn(view, lines);
    const QRectF barsPlot = PlotIn(view, panel);
    EXPECT_GE(barsPlot.top(), linesPlot.bottom()) << "the bars' panel is not under the lines'";
    EXPECT_NEAR(barsPlot.left(), linesPlot.left(), 1);
    EXPECT_NEAR(barsPlot.right(), linesPlot.right(), 1);
    EXPECT_TRUE(QRectF(view.rect()).contains(barsPlot));
    const auto* barScale = qobject_cast<QValueAxis*>(panel.axes(Qt::Vertical).value(0));
    const auto* lineScale = qobject_cast<QValueAxis*>(lines.axes(Qt::Vertical).value(0));
    ASSERT_NE(barScale, nullptr);
    ASSERT_NE(lineScale, nullptr);
    const QList<qreal> heights = BarsIn(const_cast<QChartView*>(&view));
    const qreal most = *std::max_element(heights.begin(), heights.end());
    EXPECT_GE(barScale->max(), most);
    EXPECT_GE(most * 3, barScale->max()) << "the bars' scale is theirs, not the lines'";
}

// The allowance as a level line over the whole period, inside the lines' scale.
void ExpectAllowanceLine(const QChartView& view, qreal allowance, int days) {
    const QChart& lines = *view.chart();
    const QLineSeries* line = nullptr;
    for (QAbstractSeries* series : lines.series()) {
        if (series->name() == "Allowance") {
            line = qobject_cast<QLineSeries*>(series);
        }
    }
    ASSERT_NE(line, nullptr) << "no allowance line";
    const QList<QPointF> points = line->points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].y(), allowance);
    EXPECT_EQ(points[1].y(), allowance);
    EXPECT_LE(points[0].x(), 0);
    EXPECT_GE(points[1].x(), days - 1);
    const auto* scale = qobject_cast<QValueAxis*>(lines.axes(Qt::Vertical).value(0));
    ASSERT_NE(scale, nullptr);
    EXPECT_LE(allowance, scale->max()) << "the allowance line above the plot";
}

// Labels kept evenly from the first of those wanted, one in every step; all when they fit.
void ExpectEvenlyKept(const QStringList& shown, const QStringList& wanted, bool allFit) {
    ASSERT_FALSE(shown.isEmpty());
    if (allFit) {
        EXPECT_EQ(shown, wanted);
        return;
    }
    const qsizetype step = wanted.indexOf(shown.size() > 1 ? shown[1] : shown[0]);
    ASSERT_GE(step, 1) << shown.join(' ').toStdString();
    QStringList kept;
    for (qsizetype i = 0; i < wanted.size(); i += step) {
        kept << wanted[i];
    }
    EXPECT_EQ(shown, kept);
    EXPECT_GE(shown.size(), 3) << "too few dates to read the chart by";
}

// The chart as the view draws it on its screen, and its scene drawn at a device pixel ratio of
// 2, as a screen of that ratio shows it.
std::vector<QImage> Drawn(QChartView& view) {
    QImage twice(view.size() * 2, QImage::Format_ARGB32);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::white);
    QPainter painter(&twice);
    painter.setRenderHint(QPainter::Antialiasing);
    view.scene()->render(&painter, QRectF(view.rect()),
                         view.mapToScene(view.rect()).boundingRect());
    painter.end();
    return {view.grab().toImage(), twice};
}

// How many pixels of the colour in the image's column at x (in the view's pixels).
int PixelsInColumn(const QImage& image, qreal x, QRgb colour) {
    const int column = static_cast<int>(x * image.devicePixelRatio());
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        count += image.pixel(column, y) == colour ? 1 : 0;
    }
    return count;
}

// Each bar drawn in its colour at its full height, at both ratios; the tallest at least half
// the plot's height, so that the bars can be told apart.
void ExpectBarsSeen(QChartView& view) {
    QBarSeries* bars = BarSeriesIn(view);
    ASSERT_NE(bars, nullptr);
    QChart& chart = *bars->chart();
    const QRgb colour = bars->barSets().front()->color().rgb();
    const QList<qreal> heights = BarsIn(&view);
    // Half way between the bar's middle, where today's line may stand, and its side.
    const qreal aside = bars->barWidth() / 4;
    qreal tallest = 0;
    for (const QImage& image : Drawn(view)) {
        const qreal ratio = image.devicePixelRatio();
        for (qsizetype i = 0; i < heights.size(); ++i) {
            if (heights[i] <= 0) {
                continue;
            }
            const qreal place = static_cast<qreal>(i) - aside;
            const QPointF foot =
                view.mapFromScene(chart.mapToScene(chart.mapToPosition({place, 0}, bars)));
            const QPointF head =
                view.mapFromScene(chart.mapToScene(chart.mapToPosition({place, heights[i]}, bars)));
            const qreal height = foot.y() - head.y();
            tallest = std::max(tallest, height);
            // The lines may cross a bar, a few pixels each.
            EXPECT_GE(PixelsInColumn(image, foot.x(), colour),
                      static_cast<int>(0.8 * height * ratio) - 2)
                << "bar " << i << " at ratio " << ratio;
            EXPECT_GE(height * ratio, 4.0) << "bar " << i << " too low to see";
        }
    }
    EXPECT_GE(tallest, chart.plotArea().height() / 2);
}

std::string Line(const std::string& date, int units) {
    return ManualEntry(std::to_string(units), "", date, "20:00", "10") + "\r\n";
}

// The dates a week apart from the first, in the program's date form.
QStringList WeeklyDates(const CivilDate& first, int days) {
    QStringList dates;
    for (int day = 0; day < days; day += 7) {
        dates << QString::fromStdString(DateText(CivilFromDays(DaysFromCivil(first) + day)));
    }
    return dates;
}

class PeriodChartLookTest : public FormsFixture {
protected:
    void SetUp() override {
        // Under a scale factor the window must be drawn at it, or the run tests nothing new.
        if (const char* scale = std::getenv("QT_SCALE_FACTOR"); scale != nullptr) {
            expectedRatio_ = std::atof(scale);
        }
    }
    // The window opened on a tab, its chart laid out as shown.
    QChartView& OpenOn(QWidget* TForm5::*sheet, QWidget* TForm5::*chart) {
        StartProgram();
        EXPECT_TRUE(platform.Errors.empty());
        Form1().Period->trigger();
        Form5().PageControl1->setCurrentWidget(Form5().*sheet);
        QApplication::processEvents();
        QChartView* view = ChartViewIn(Form5().*chart);
        EXPECT_DOUBLE_EQ(view->devicePixelRatioF(), expectedRatio_);
        return *view;
    }

private:
    double expectedRatio_ = 1;
};

struct PeriodCase {
    const char* Name;
    CivilDate Today;
    std::string Plan;
    std::string Log;
    CivilDate First; // the period's first day
    int Days;
    bool EveryWeek; // a label each week fits
};

class PeriodChartLookTableTest : public PeriodChartLookTest,
                                 public ::testing::WithParamInterface<PeriodCase> {};

const std::string Monthly = "[period]\nstarts = 2026-12-01\nlength = \"1 month\"\n";

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodChartLookTableTest,
    ::testing::Values(
        PeriodCase{"December",
                   {2026, 12, 15},
                   Monthly,
                   Line("01/12/26", 100) + Line("08/12/26", 150) + Line("15/12/26", 50),
                   {2026, 12, 1},
                   31,
                   true},
        // The last week's date stands near the plot's right end.
        PeriodCase{"November",
                   {2026, 11, 30},
                   Monthly,
                   Line("02/11/26", 12) + Line("30/11/26", 3),
                   {2026, 11, 1},
                   30,
                   true},
        PeriodCase{"February", {2027, 2, 3}, Monthly, Line("01/02/27", 7), {2027, 2, 1}, 28, true},
        PeriodCase{"OneWeek",
                   {2026, 12, 15},
                   "[period]\nstarts = 2026-12-14\nlength = \"1 week\"\n",
                   Line("15/12/26", 9),
                   {2026, 12, 14},
                   7,
                   true},
        PeriodCase{"ThreeMonths",
                   {2026, 12, 15},
                   "[period]\nstarts = 2026-12-01\nlength = \"3 months\"\n",
                   Line("01/12/26", 100) + Line("15/12/26", 50),
                   {2026, 12, 1},
                   90,
                   false},
        // The widest figures the plan allows take room from the plot.
        PeriodCase{"LargeFigures",
                   {2026, 12, 15},
                   "allowance = 1000000\n" + Monthly,
                   Line("01/12/26", 250000) + Line("15/12/26", 400000),
                   {2026, 12, 1},
                   31,
                   false}),
    [](const ::testing::TestParamInfo<PeriodCase>& period) {
        return std::string(period.param.Name);
    });

TEST_P(PeriodChartLookTableTest, TheChartOfThePeriodIsReadableAtTheWindowsSize) {
    const PeriodCase& period = GetParam();
    SetClock(period.Today, 21, 0);
    WriteBytes("vokplan.toml", period.Plan);
    WriteBytes("voklog.txt", Header + "\r\n" + period.Log);
    QChartView& view = OpenOn(&TForm5::ThisPeriodSheet, &TForm5::PeriodChart);
    ExpectTextsReadable(view);
    ExpectEvenlyKept(PlaceLabels(view), WeeklyDates(period.First, period.Days), period.EveryWeek);
    ExpectLegendBesideThePlot(
        view, {"Voks a day", "Used in the period", "Even pace", "Allowance", "Today"});
    ASSERT_EQ(BarsIn(&view).size(), period.Days);
    ExpectBarsSeen(view);
    ExpectBarsInAPanelUnderTheLines(view);
    ExpectAllowanceLine(view, Session().TalliedPlan().Allowance, period.Days);
}

TEST_F(PeriodChartLookTest, TheChartOfElevenKeptPeriodsIsReadableAtTheWindowsSize) {
    std::filesystem::create_directory("history");
    QStringList dates;
    QList<qreal> used;
    for (int month = 1; month <= 11; ++month) {
        const std::string date = (month < 10 ? "15/0" : "15/") + std::to_string(month) + "/26";
        const int units = 300 + 37 * month;
        WriteBytes("history/voklog-2026-" + std::string(month < 10 ? "0" : "") +
                       std::to_string(month) + "-28.txt",
                   Header + "\r\n" + Line(date, units) +
                       "\r\nVoks Used = " + std::to_string(units) + "\r\n");
        dates << QString::fromStdString(date);
        used << units;
    }
    WriteBytes("voklog.txt", Header + "\r\n");
    QChartView& view = OpenOn(&TForm5::PastPeriodsSheet, &TForm5::PastChart);
    ExpectTextsReadable(view);
    ExpectEvenlyKept(PlaceLabels(view), dates, false);
    ExpectLegendBesideThePlot(view, {"Voks used", "Allowance"});
    EXPECT_EQ(BarsIn(&view), used);
    ExpectBarsSeen(view);
}

} // namespace
} // namespace vok::ui::testing
