// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vok::ui {

// The windows are laid out in pixels as on a 96-dpi screen, in the classic 11-pixel
// "MS Sans Serif"; where that font is missing a sans-serif of like metrics stands in.
QFont FormFont(int pixelSize);
// The desktop's fixed-width font, for editors of text laid out in columns (the log, the plan),
// given when the editor's window is first shown (at once if it is shown already).
void UseFixedWidthFont(QWidget& editor);

// Sizes a window from its outer size (frame and title bar included) and places it, kept
// inside the screen (ScreenFit.h).
void PlaceWindow(QWidget& window, int left, int top, int outerWidth, int outerHeight);
// The client area left by an outer size, for a window whose frame Qt does not count.
int ClientWidth(int outerWidth);
int ClientHeight(int outerHeight);

// A control at its place in the client area, with its font.
void Place(QWidget& control, int left, int top, int width, int height, int fontPixels = 0);

// A label that grows to its text when first shown, so that no caption is clipped whatever font
// stands in.
QLabel* MakeLabel(QWidget& parent, const QString& text, int left, int top, int width = 0,
                  int height = 0, int fontPixels = 0);
QLineEdit* MakeEdit(QWidget& parent, int left, int top, int width, int height, int fontPixels);
QPushButton* MakeButton(QWidget& parent, const QString& caption, int left, int top, int width,
                        int height);

// The order in which Tab moves through the given controls.
void SetTabOrder(std::initializer_list<QWidget*> controls);

} // namespace vok::ui
