// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/ProgramWindows.h"
#include "session/CallSession.h"
#include "session/ErrorReport.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/WindowSeams.h"
#include "windows/WindowSettings.h"

namespace vok::ui {

// The session and the program's five windows over it, created once in this order and kept
// until it ends; the windows as the desktop's followers reach them, and the session's error
// report.
struct VokForms : public ProgramWindows, public ErrorReport {
    VokForms(WindowSeams& seams, const WindowSettings& settings);

    QWidget& MainWindow() override { return Form1; }
    QWidget& HelpWindow() override { return Form4; }
    bool HushShown() const override;
    void WhenMinimising(std::function<bool()> hideToPanel) override;
    void StartClick() override { Form1.StartClick(); }
    void StopButtonClick() override { Form1.StopButtonClick(); }
    void HushClick() override { Form1.HushClick(); }
    void Exit1Click() override { Form1.Exit1Click(); }
    bool MinimisingReported() override { return Seams.Minimising.MinimisingReported(); }
    bool ModalWindowOpen() override { return Seams.Modal.ModalWindowOpen(); }
    void RunGuarded(const std::function<void()>& handler) override;
    void ReportError(const QString& text) override;

    WindowSeams& Seams;
    CallSession Session;
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    TForm4 Form4;
    TForm5 Form5;
};

} // namespace vok::ui
