// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallFigures.h"

namespace vok::ui {

// What follows the session (the windows, the panel icon, the desktop notices) hears of its
// changes here and reads the rest from the session itself. Each is told in the order it began
// to watch; an error one raises is reported once the operation is through, and the others are
// told all the same.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // What the session holds may have changed: after a count of the log, Start, a tick, Stop
    // or Hush.
    virtual void SessionChanged() {}
    // The log is about to be counted afresh with the warning unhushed (Start, Reset, a reset
    // of the log): what was shown of the last call goes.
    virtual void StartingAfresh() {}
    // The log was counted: what it holds may have changed. Before SessionChanged.
    virtual void LogTallied() {}
    // A count found no plan to count by (CallSession::PlanFailure). Before SessionChanged.
    virtual void PlanFailed() {}
    // A call is being timed from now on.
    virtual void CallStarted() {}
    // The call's figures at a tick of its window, or at its stop.
    virtual void CallTicked(const CallUse& /*use*/) {}
    // The call was stopped: its entry is offered next.
    virtual void CallStopped() {}
    // The stopped call's entry was answered and the log counted: no call is in hand. After
    // SessionChanged.
    virtual void CallEnded() {}
    // A call that an earlier run left unfinished is about to be offered for the log.
    virtual void UnfinishedCallFound() {}

protected:
    SessionObserver() = default;
    SessionObserver(const SessionObserver&) = default;
    SessionObserver& operator=(const SessionObserver&) = default;
};

} // namespace vok::ui
