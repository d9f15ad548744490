// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/ChartData.h"

#include <string>

namespace vok::ui {

// The chart module, or why there is none.
struct LoadedChartModule {
    const charts::ChartModule* Module = nullptr;
    std::string Failure;
};

// Loads the module from that file and keeps it loaded: the charts' code runs as long as their
// windows live. A file that is missing, is no library, lacks the entry or is of another build
// gives the reason, never an exception.
LoadedChartModule LoadChartModule(const std::string& path);

// Where the program keeps the module: beside its own executable, as installed and in the build
// tree. Never a name from the working folder, the command line or the environment, which could
// load any code. Empty when the executable cannot be found.
std::string ChartModuleBesideProgram();

} // namespace vok::ui
