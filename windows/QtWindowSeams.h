// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/QtClock.h"
#include "windows/QtBoxes.h"
#include "windows/QtCommandLine.h"
#include "windows/QtEnding.h"
#include "windows/QtMinimising.h"
#include "windows/QtModalShowing.h"
#include "windows/QtSounds.h"
#include "windows/WindowSeams.h"

namespace vok::ui {

// The real program's seams for the windows, kept together for its whole run.
struct QtWindowSeams {
    QtWindowSeams() = default;
    QtWindowSeams(const QtWindowSeams&) = delete;
    QtWindowSeams& operator=(const QtWindowSeams&) = delete;

    QtClock Clock;
    QtBoxes Boxes;
    QtSounds Sounds;
    QtMinimising Minimising;
    QtCommandLine CommandLine;
    QtModalShowing Modal;
    QtEnding Ending;
    WindowSeams Seams{Clock, Boxes, Sounds, Minimising, CommandLine, Modal, Ending};
};

} // namespace vok::ui
