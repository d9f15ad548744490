// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/Clock.h"
#include "windows/Boxes.h"
#include "windows/CommandLine.h"
#include "windows/Ending.h"
#include "windows/Minimising.h"
#include "windows/ModalShowing.h"
#include "windows/Sounds.h"

#include <QString>

namespace vok::ui {

// What the windows need from outside that a test must control, one seam per concern; the
// program gives the Qt ones, a test scripted twins.
struct WindowSeams {
    vok::ui::Clock& Clock;
    vok::ui::Boxes& Boxes;
    vok::ui::Sounds& Sounds;
    vok::ui::Minimising& Minimising;
    vok::ui::CommandLine& CommandLine;
    vok::ui::ModalShowing& Modal;
    vok::ui::Ending& Ending;
    // The title the program shows on the task bar, which the main window keeps; also the error
    // report's caption. The windows' own, kept here as every window reports errors.
    QString ApplicationTitle = QStringLiteral("Vok Timer");
};

} // namespace vok::ui
