// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vok::ui {

// What follows the main window from outside it (the panel icon, the desktop notices) hears of
// its changes here and reads the rest from the window itself.
class Form1Watcher {
public:
    virtual ~Form1Watcher() = default;

    // After a tally, a tick, Start, Stop or Hush: what the window shows may have changed.
    virtual void ShownChanged() = 0;
    // The log was counted afresh: what it holds may have changed. Just before ShownChanged.
    virtual void LogTallied() {}
    // A call that an earlier run left unfinished is about to be offered for the log.
    virtual void UnfinishedCallFound() {}
    // Asked where the window would be minimised: true when the watcher has hidden the windows
    // instead (to the panel's icon).
    virtual bool HidWindows() { return false; }

protected:
    Form1Watcher() = default;
    Form1Watcher(const Form1Watcher&) = default;
    Form1Watcher& operator=(const Form1Watcher&) = default;
};

} // namespace vok::ui
