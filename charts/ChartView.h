// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"
#include "charts/ChartLook.h"

#include <QChartView>
#include <optional>

namespace vok::charts {

// A chart's own view, made in its parent and in its parent's font. The figures are drawn again
// at each new size: how many labels fit, and the scales' steps, depend on it.
template <typename Data> class ChartView : public QChartView, public Chart<Data> {
public:
    explicit ChartView(QWidget& parent) : QChartView(NewChart(parent.font()), &parent) {
        AnnounceViewsAsCharts();
        setRenderHint(QPainter::Antialiasing);
    }
    QWidget& View() override { return *this; }
    void Show(const Data& figures) final {
        shown_ = figures;
        Draw(*shown_);
    }

protected:
    virtual void Draw(const Data& figures) = 0;
    void resizeEvent(QResizeEvent* event) override {
        QChartView::resizeEvent(event);
        if (shown_) {
            Draw(*shown_);
        }
    }

private:
    std::optional<Data> shown_;
};

} // namespace vok::charts
