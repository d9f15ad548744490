// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/FormLayout.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace vok::ui {
namespace {

struct LabelCase {
    const char* Text;
    int Width;
    int Height;
    int FontPixels;
};

// A label keeps its place and grows to its text when its window is shown, never shrinking.
TEST(FormLayoutTest, LabelGrowsToItsTextWhenShown) {
    const LabelCase cases[] = {
        {"Elapsed Time (secs)", 10, 5, 0}, // narrower and lower than its text
        {"Now", 200, 40, 13},              // larger than its text
        {"Vok Timer by the VokTimer developers", 215, 24, 19},
        {"", 46, 13, 13}, // an empty field
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.Text);
        QWidget window;
        QLabel* label =
            MakeLabel(window, QString::fromLatin1(c.Text), 24, 56, c.Width, c.Height, c.FontPixels);
        window.show();
        const QSize fit = label->sizeHint();
        EXPECT_EQ(label->pos(), QPoint(24, 56));
        EXPECT_EQ(label->width(), std::max(c.Width, fit.width()));
        EXPECT_EQ(label->height(), std::max(c.Height, fit.height()));
    }
}

// A window whose show handler writes a field, as the main window's start-up does.
class WritesOnShow : public QWidget {
public:
    QLabel* Field = nullptr;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        Field->setText(QStringLiteral("a text far wider than the field it is written to"));
    }
};

// The label is fitted to the text it was made with, before its window's show handler runs;
// texts written later do not move it, nor do later showings.
TEST(FormLayoutTest, LabelIsFittedOnceBeforeTheShowHandler) {
    WritesOnShow window;
    window.Field = MakeLabel(window, {}, 152, 80, 59, 16, 13);
    window.show();
    EXPECT_EQ(window.Field->size(), QSize(59, 16));
    window.hide();
    window.show();
    EXPECT_EQ(window.Field->size(), QSize(59, 16));
}

// The windows' font is the first of the families that look alike that the font database has,
// by its own name or as an alias, and is asked for alone.
TEST(FormLayoutTest, FormFontIsTheFirstInstalledOfItsFamilies) {
    const QStringList alike{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    const auto first = std::find_if(alike.begin(), alike.end(), &QFontDatabase::hasFamily);
    ASSERT_NE(first, alike.end()) << "the test machine has one of them";
    for (const int pixels : {11, 13, 19}) {
        EXPECT_EQ(FormFont(pixels).families(), QStringList{*first});
        EXPECT_EQ(FormFont(pixels).pixelSize(), pixels);
    }
}

// A window whose show handler notes its editor's font, as the call log window's fills the
// editor then.
class NotesFontOnShow : public QWidget {
public:
    QPlainTextEdit* Editor = nullptr;
    QString FamilyWhenShown;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        FamilyWhenShown = Editor->font().family();
    }
};

QString FixedWidthFamily() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// A window made at start-up and not shown loads no fixed-width font; shown, its editor has it
// before the show handler runs, and keeps it through later showings.
TEST(FormLayoutTest, FixedWidthFontComesWhenTheWindowIsFirstShown) {
    NotesFontOnShow window;
    window.setFont(FormFont(11));
    window.Editor = new QPlainTextEdit(&window);
    UseFixedWidthFont(*window.Editor);
    ASSERT_NE(FormFont(11).family(), FixedWidthFamily()) << "the fonts must differ to tell";
    EXPECT_EQ(window.Editor->font().family(), FormFont(11).family()) << "not yet shown";
    window.show();
    EXPECT_EQ(window.FamilyWhenShown, FixedWidthFamily());
    window.hide();
    window.show();
    EXPECT_EQ(window.Editor->font().family(), FixedWidthFamily());
}

// An editor put in a window already shown, or in a hidden tab page of it, has the font at once.
TEST(FormLayoutTest, FixedWidthFontAtOnceInAShownWindow) {
    QWidget window;
    window.setFont(FormFont(11));
    window.show();
    auto* page = new QWidget(&window); // not shown: a tab that is not open
    auto* editor = new QPlainTextEdit(page);
    UseFixedWidthFont(*editor);
    EXPECT_EQ(editor->font().family(), FixedWidthFamily());
}

} // namespace
} // namespace vok::ui
