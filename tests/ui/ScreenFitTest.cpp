// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <gtest/gtest.h>

namespace vok::ui {
namespace {

// Name labels the case in the trace; Window is the rectangle given to PlaceInside and Expected the
// one it must return.
struct PlaceCase {
    const char* Name;
    QRect Window;
    QRect Expected;
};

// A 360 x 640 screen with a 24-pixel panel at its top.
const QRect Phone(0, 24, 360, 616);

TEST(ScreenFitTest, AWindowKeepsItsPlaceWhereItFitsElseComesInside) {
    // With the 360-wide area at x 0 and y 24 to 640: a 366-wide window clamps to 360 at x 0; a
    // 300-wide one at 199 shifts to 360 - 300 = 60; a 200-high one at y 600 moves up to 640 - 200
    // = 440; a window larger both ways becomes the whole area.
    const PlaceCase cases[] = {
        {"fits where it is", QRect(10, 40, 300, 200), QRect(10, 40, 300, 200)},
        {"off the right", QRect(199, 100, 366, 347), QRect(0, 100, 360, 347)},
        {"off the right, narrower", QRect(199, 100, 300, 347), QRect(60, 100, 300, 347)},
        {"under the panel", QRect(20, 0, 300, 200), QRect(20, 24, 300, 200)},
        {"off the bottom", QRect(20, 600, 300, 200), QRect(20, 440, 300, 200)},
        {"left of the screen", QRect(-50, 100, 300, 200), QRect(0, 100, 300, 200)},
        {"larger both ways", QRect(230, 110, 1024, 840), QRect(0, 24, 360, 616)},
    };
    for (const PlaceCase& c : cases) {
        // The trace names the failing case, since all of them share one loop.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PlaceInside(c.Window, Phone), c.Expected);
    }
}

// The available geometry leaves out the screen's panels, so windows are checked against the space
// they may really use.
QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(ScreenFitTest, AShownWindowLiesInsideTheScreen) {
    const QRect screen = Available();
    QWidget fits;
    KeepOnScreen(fits);
    // KeepOnScreen is set before the geometry and the show, so the placement happens when the
    // window is shown.
    fits.setGeometry(screen.x() + 10, screen.y() + 20, 200, 100);
    fits.show();
    EXPECT_EQ(fits.geometry(), QRect(screen.x() + 10, screen.y() + 20, 200, 100));

    QWidget off;
    KeepOnScreen(off);
    off.setGeometry(screen.right() - 50, screen.bottom() - 50, 200, 100);
    off.show();
    // The frame geometry includes the decorations, so the whole framed window must lie inside; the
    // unchanged size shows the window was moved, not shrunk.
    EXPECT_TRUE(screen.contains(off.frameGeometry())) << "at " << off.x() << "," << off.y();
    EXPECT_EQ(off.size(), QSize(200, 100));
}

// Laid out in pixels and larger than the screen, the window scrolls: every control can be
// brought into view.
TEST(ScreenFitTest, AWindowLargerThanTheScreenScrollsToEveryControl) {
    const QRect screen = Available();
    QWidget window;
    KeepOnScreen(window);
    // The button sits beyond the screen's width and height in the window's own pixels, so it
    // cannot be seen without scrolling.
    auto* farCorner = new QPushButton(QStringLiteral("Far"), &window);
    farCorner->setGeometry(screen.width() + 100, screen.height() + 50, 80, 25);
    window.resize(screen.width() + 200, screen.height() + 100);
    window.show();
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    // KeepOnScreen must have put a scroll area into the window and moved its content under it,
    // which isAncestorOf confirms for the button.
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->isAncestorOf(farCorner));
    EXPECT_TRUE(farCorner->isVisible());
    scroll->ensureWidgetVisible(farCorner);
    // After the scroll, the button's corner is mapped into the window's coordinates; lying within
    // the window's rectangle means it was brought into view.
    const QRect shown(farCorner->mapTo(&window, QPoint(0, 0)), farCorner->size());
    EXPECT_TRUE(window.rect().contains(shown))
        << shown.x() << "," << shown.y() << " in " << window.width() << "x" << window.height();
}

} // namespace
} // namespace vok::ui
