// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/ui/ScriptedClock.h"
#include "tests/ui/ScriptedDesktop.h"
#include "tests/ui/ScriptedWindowSeams.h"
#include "windows/WindowSeams.h"

namespace vok::ui::testing {

// Every seam's scripted twin together, as the windows and what follows them are given them:
// clocks the test sets, boxes it answers, a panel it puts up, and a record of every box,
// error report, beep, cue, minimise, panel update and notification.
class ScriptedPlatform : public ScriptedClock,
                         public ScriptedBoxes,
                         public ScriptedSounds,
                         public ScriptedMinimising,
                         public ScriptedCommandLine,
                         public ScriptedModalShowing,
                         public ScriptedEnding,
                         public ScriptedPanelHost,
                         public ScriptedNotifier {
public:
    ScriptedPlatform() : ScriptedModalShowing(static_cast<const ScriptedBoxes&>(*this)) {}
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // The windows' seams, these twins.
    WindowSeams Seams{*this, *this, *this, *this, *this, *this, *this};

    const QString& ApplicationTitle() const { return Seams.ApplicationTitle; }
};

} // namespace vok::ui::testing
