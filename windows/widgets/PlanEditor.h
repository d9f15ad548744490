// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <optional>

namespace vok::ui {

// The plan file's editor: its lines numbered in a margin, as the errors name them, and the
// place an error names marked, its line and the character at its column, until the text is
// edited again.
class PlanEditor : public QPlainTextEdit {
public:
    explicit PlanEditor(QWidget& parent);

    // Line and column count from 1; a place past the text marks its last line or character.
    void MarkError(int line, int column);
    void ClearErrorMark();
    // The marked line and column, counted from 1, as the text now is.
    struct Place {
        int Line;
        int Column;
    };
    std::optional<Place> MarkedError() const { return marked_; }

    QWidget& NumberMargin() const { return *margin_; }
    int NumberMarginWidth() const;
    void PaintNumbers(QPaintEvent& event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateNumberMargin(const QRect& rect, int dy);

    QWidget* margin_;
    std::optional<Place> marked_;
};

} // namespace vok::ui
