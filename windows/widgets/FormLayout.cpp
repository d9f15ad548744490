// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/FormLayout.h"

#include "windows/widgets/ScreenFit.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <algorithm>

namespace vok::ui {

namespace {

// A sizeable window's frame at 96 dpi: 4-pixel borders and a 19-pixel title bar.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 27;

// The first installed family of those that look alike, found once: a list led by a missing
// family costs a fontconfig fallback search for every size asked of it. A family installed
// under the name asked is found in the list itself; only another name costs a fontconfig
// substitution to resolve it as an alias.
const QStringList& FormFamilies() {
    static const QStringList families = [] {
        const QStringList alike{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : alike) {
            if (installed.contains(family, Qt::CaseInsensitive) ||
                QFontDatabase::hasFamily(family)) {
                return QStringList{family};
            }
        }
        return alike;
    }();
    return families;
}

void SetFixedWidthFont(QWidget& editor) {
    editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// Gives an editor its font when its window is first shown, before the window's show handler
// fills it: set at creation, the font would be looked up and loaded at start-up for a window
// that may never open.
class FixedWidthFontOnShow : public QObject {
public:
    FixedWidthFontOnShow(QWidget& editor, QWidget& window) : QObject(&editor), editor_(editor) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            SetFixedWidthFont(editor_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& editor_;
};

} // namespace

QFont FormFont(int pixelSize) {
    QFont font;
    font.setFamilies(FormFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

void UseFixedWidthFont(QWidget& editor) {
    QWidget& window = *editor.window();
    if (window.isVisible()) {
        SetFixedWidthFont(editor);
    } else {
        new FixedWidthFontOnShow(editor, window);
    }
}

int ClientWidth(int outerWidth) {
    return outerWidth - FrameWidth;
}
int ClientHeight(int outerHeight) {
    return outerHeight - FrameHeight;
}

void PlaceWindow(QWidget& window, int left, int top, int outerWidth, int outerHeight) {
    window.setFont(FormFont(11));
    window.move(left, top);
    window.resize(ClientWidth(outerWidth), ClientHeight(outerHeight));
    KeepOnScreen(window);
}

void Place(QWidget& control, int left, int top, int width, int height, int fontPixels) {
    if (fontPixels > 0) {
        control.setFont(FormFont(fontPixels));
    }
    control.setGeometry(left, top, width, height);
}

namespace {

// Grows to its text once, when first shown: before its window's show handler, as if at
// creation. Measuring the text at creation would load the fonts of every window at start-up,
// the hidden ones included.
class FittingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Show && !fitted_) {
            fitted_ = true;
            const QSize fit = sizeHint();
            resize(std::max(width(), fit.width()), std::max(height(), fit.height()));
        }
        return QLabel::event(event);
    }

private:
    bool fitted_ = false;
};

} // namespace

QLabel* MakeLabel(QWidget& parent, const QString& text, int left, int top, int width, int height,
                  int fontPixels) {
    auto* label = new FittingLabel(text, &parent);
    if (fontPixels > 0) {
        label->setFont(FormFont(fontPixels));
    }
    label->setGeometry(left, top, width, height);
    return label;
}

QLineEdit* MakeEdit(QWidget& parent, int left, int top, int width, int height, int fontPixels) {
    auto* edit = new QLineEdit(&parent);
    Place(*edit, left, top, width, height, fontPixels);
    // A field's text may end up in a log line: a control character, typed or pasted, would
    // split the line or (byte 26) end the log's text. Such an edit is refused whole.
    static const QRegularExpression NoControlCharacters(QStringLiteral("[^\\x00-\\x1f\\x7f]*"));
    edit->setValidator(new QRegularExpressionValidator(NoControlCharacters, edit));
    return edit;
}

QPushButton* MakeButton(QWidget& parent, const QString& caption, int left, int top, int width,
                        int height) {
    auto* button = new QPushButton(caption, &parent);
    button->setAutoDefault(false);
    Place(*button, left, top, width, height);
    return button;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace vok::ui
