// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/PlanEditor.h"

#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace vok::ui {

namespace {

// A pale background for the marked line; a strong red for the marked character and its line
// number.
const QColor MarkedLine(255, 228, 225);
const QColor MarkedCharacter(220, 40, 40);

// The margin beside the text, drawn by its editor.
class NumberMarginWidget : public QWidget {
public:
    explicit NumberMarginWidget(PlanEditor& editor) : QWidget(&editor), editor_(editor) {}
    // Only the width is asked for; the editor sets the height in resizeEvent.
    QSize sizeHint() const override { return {editor_.NumberMarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_.PaintNumbers(*event); }

private:
    PlanEditor& editor_;
};

} // namespace

PlanEditor::PlanEditor(QWidget& parent)
    : QPlainTextEdit(&parent), margin_(new NumberMarginWidget(*this)) {
    margin_->setAccessibleName(QStringLiteral("Line numbers"));
    // A new digit in the line count widens the margin, so the viewport's left margin is refitted
    // on every change of block count.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(NumberMarginWidth(), 0, 0, 0); });
    // updateRequest comes on scrolling and on repaints, and the margin must follow both.
    connect(this, &QPlainTextEdit::updateRequest, this, &PlanEditor::UpdateNumberMargin);
    // The mark says where the text was wrong when it was checked; an edit makes it stale.
    connect(document(), &QTextDocument::contentsChanged, this, &PlanEditor::ClearErrorMark);
    // Sets the first margin, since no block-count change has come yet.
    setViewportMargins(NumberMarginWidth(), 0, 0, 0);
}

int PlanEditor::NumberMarginWidth() const {
    // blockCount is held at least 1 so an empty document still counts one digit.
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    // 8 pixels of padding plus one digit's width for each digit, with room for at least two: 150
    // lines give 3 digits, so 8 + 3 × 7 = 29 with a 7-pixel digit.
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void PlanEditor::UpdateNumberMargin(const QRect& rect, int dy) {
    // A nonzero dy is a scroll: the margin scrolls by the same amount. Otherwise only the strip
    // beside the repainted area is redrawn.
    if (dy != 0) {
        margin_->scroll(0, dy);
    } else {
        margin_->update(0, rect.y(), margin_->width(), rect.height());
    }
}

void PlanEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin covers the strip the viewport margin leaves free on the left of the contents,
    // placed after the base class has laid out its own parts.
    margin_->setGeometry(area.left(), area.top(), NumberMarginWidth(), area.height());
}

void PlanEditor::PaintNumbers(QPaintEvent& event) {
    QPainter painter(margin_);
    painter.fillRect(event.rect(), palette().color(QPalette::AlternateBase));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // Block positions are in document coordinates; the content offset turns them into the
    // viewport's, which the margin shares.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Stops at the first block below the area to repaint, so only visible numbers are drawn,
    // 1-based, right-aligned 4 pixels from the edge.
    while (block.isValid() && top <= event.rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        const int line = block.blockNumber() + 1;
        const bool marked = marked_ && marked_->Line == line;
        painter.setPen(marked ? MarkedCharacter : palette().color(QPalette::PlaceholderText));
        painter.drawText(0, top, margin_->width() - 4, height, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line));
        top += height;
        block = block.next();
    }
}

void PlanEditor::MarkError(int line, int column) {
    const QTextBlock block =
        document()->findBlockByNumber(std::clamp(line, 1, std::max(1, blockCount())) - 1);
    if (!block.isValid()) {
        return;
    }
    // length() counts the block's closing separator, so the last character is at length − 2. For
    // "abc", column 10 gives 2 and marks "c"; an empty line gives 0.
    const int at = std::clamp(column - 1, 0, std::max(0, block.length() - 2));
    QTextEdit::ExtraSelection wholeLine;
    wholeLine.cursor = QTextCursor(block);
    wholeLine.format.setBackground(MarkedLine);
    // Paints the background across the editor's full width, not only under the text.
    wholeLine.format.setProperty(QTextFormat::FullWidthSelection, true);
    QTextEdit::ExtraSelection character;
    character.cursor = QTextCursor(block);
    character.cursor.setPosition(block.position() + at);
    character.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    character.format.setBackground(MarkedCharacter);
    character.format.setForeground(Qt::white);
    // Replaces any earlier mark.
    setExtraSelections({wholeLine, character});
    // Stores the clamped place, so the margin's red number matches the highlighted line. Extra
    // selections do not change the contents, so this does not fire ClearErrorMark.
    marked_ = Place{block.blockNumber() + 1, at + 1};
    margin_->update();
}

void PlanEditor::ClearErrorMark() {
    // Returns early when nothing is marked, so ordinary typing triggers no repaint here.
    if (!marked_) {
        return;
    }
    marked_.reset();
    setExtraSelections({});
    margin_->update();
}

} // namespace vok::ui
