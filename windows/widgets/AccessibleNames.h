// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class QLabel;
class QWidget;

namespace vok::ui {

// Names a control for screen readers after the caption labels beside it, read in order
// ("Voks Left" and "(at start of call)"), and makes them its labels: without this an edit
// box is announced with no name at all.
void NameAfterCaptions(QWidget& control, std::initializer_list<QLabel*> captions);

} // namespace vok::ui
