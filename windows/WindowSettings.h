// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/widgets/ChartModule.h"

#include <string>

namespace vok::ui {

// What the windows are set up with, the program's own unless a test says otherwise.
struct WindowSettings {
    // The file of the chart module the Period window loads.
    std::string ChartModulePath = ChartModuleBesideProgram();
};

} // namespace vok::ui
