// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace vok::ui {

// The program's windows as the desktop's followers reach them: the panel's icon shows and
// hides them and runs the main window's commands from its menu, the notices ask whether the
// main window is in sight. The windows implement it; the followers never see them otherwise,
// nor their seams.
class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    virtual QWidget& MainWindow() = 0;
    // The help window, which hides and shows with the main window.
    virtual QWidget& HelpWindow() = 0;
    // Whether the main window shows its Hush button.
    virtual bool HushShown() const = 0;
    // Where min and x would minimise the windows: true when hideToPanel has hidden them.
    virtual void WhenMinimising(std::function<bool()> hideToPanel) = 0;
    // Whether a minimised window learns that it is (on Wayland it may not).
    virtual bool MinimisingReported() = 0;
    // Whether a box or a modal window is open: commands from outside wait until it is
    // answered, as the windows' own buttons do.
    virtual bool ModalWindowOpen() = 0;
    // Runs a follower's handler as the windows run theirs: an error it does not handle goes to
    // the error report, never into Qt's event loop.
    virtual void RunGuarded(const std::function<void()>& handler) = 0;

    // The main window's commands, as its buttons and menu run them.
    virtual void StartClick() = 0;
    virtual void StopButtonClick() = 0;
    virtual void HushClick() = 0;
    virtual void Exit1Click() = 0;

protected:
    ProgramWindows() = default;
    ProgramWindows(const ProgramWindows&) = default;
    ProgramWindows& operator=(const ProgramWindows&) = default;
};

} // namespace vok::ui
