// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/VokForms.h"

#include "windows/HandlerGuard.h"

#include <QPushButton>
#include <utility>

namespace vok::ui {

// Session gets this object as its error report, and Form5's plan-saved callback reaches Form1,
// which member order builds before Form5.
VokForms::VokForms(WindowSeams& seams, const WindowSettings& settings)
    : Seams(seams), Session(seams.Clock, *this), Form1(seams, Session), Form2(seams, Session),
      Form3(seams, Session), Form4(seams, Session.Files()),
      Form5(seams, Session, settings.ChartModulePath, [this] { Form1.PlanSaved(); }) {
    // Only once all five windows exist can Form1 be handed the other four.
    Form1.AttachWindows(Form2, Form3, Form4, Form5);
}

// True while the main window's hush control is shown.
bool VokForms::HushShown() const {
    return !Form1.Hush->isHidden();
}

void VokForms::WhenMinimising(std::function<bool()> hideToPanel) {
    Form1.WhenMinimising(std::move(hideToPanel));
}

void VokForms::RunGuarded(const std::function<void()>& handler) {
    Guarded(Seams, handler);
}

void VokForms::ReportError(const QString& text) {
    Seams.Boxes.ReportError(Seams.ApplicationTitle, text);
}

} // namespace vok::ui
