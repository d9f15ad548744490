// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace vok::ui {

namespace {

// Clamps the start so the span of length fits inside the area, e.g. start 1900, length 300, area 0
// and 1920 gives 1620; length must not exceed areaLength, which PlaceInside makes sure of.
int Within(int from, int length, int areaFrom, int areaLength) {
    return std::clamp(from, areaFrom, areaFrom + areaLength - length);
}

// Takes the screen under the frame's center, then the window's own screen; with neither, the empty
// rectangle makes FitOnScreen leave the window alone.
QRect AvailableAreaFor(const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void FitOnScreen(QWidget& window) {
    const QRect available = AvailableAreaFor(window);
    const QRect frame = window.frameGeometry();
    if (available.isEmpty() || available.contains(frame)) {
        return;
    }
    const QRect placed = PlaceInside(frame, available);
    // resize takes the size without the frame, so the frame's title bar and borders are
    // subtracted: a placed height of 1040 with 30 of frame resizes to 1010.
    const QSize frameExtra = frame.size() - window.size();
    if (placed.size() != frame.size()) {
        // A window with a layout shrinks through it; only one placed in pixels needs the scroll
        // area.
        if (window.layout() == nullptr) {
            ScrollControls(window);
        }
        window.resize(placed.size() - frameExtra);
    }
    window.move(placed.topLeft());
}

// Fits the window at each showing of its own, not at a restore from the task bar; and again
// when the window manager has first placed it after that: only then is its frame known.
class ScreenFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Holds because KeepOnScreen installs this filter only on a QWidget.
        auto& window = *static_cast<QWidget*>(watched);
        if (fitting_) {
            return false; // the events a fit itself sends
        }
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            Fit(window);
            framePending_ = true;
        } else if (framePending_ && window.frameGeometry() != window.geometry()) {
            framePending_ = false;
            Fit(window);
        }
        return false;
    }

private:
    void Fit(QWidget& window) {
        // resize and move send events back through this filter; without the flag each would start
        // another fit.
        fitting_ = true;
        FitOnScreen(window);
        fitting_ = false;
    }

    bool framePending_ = false;
    bool fitting_ = false;
};

} // namespace

QRect PlaceInside(const QRect& window, const QRect& available) {
    const int width = std::min(window.width(), available.width());
    const int height = std::min(window.height(), available.height());
    return {Within(window.x(), width, available.x(), available.width()),
            Within(window.y(), height, available.y(), available.height()), width, height};
}

void KeepOnScreen(QWidget& window) {
    // Parented to the window, the filter is deleted with it.
    window.installEventFilter(new ScreenFitter(&window));
}

void ScrollControls(QWidget& window) {
    auto* controls = new QWidget;
    // The controls keep the window's size from before the shrink, so their pixel positions stay
    // valid and the scroll area covers the difference.
    controls->setFixedSize(window.size());
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->setParent(controls); // keeps its place, and whether it was hidden
        }
    }
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(controls);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // A child added to a window already shown stays hidden until shown itself.
    scroll->show();
}

} // namespace vok::ui
