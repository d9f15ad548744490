// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/CommandLine.h"

namespace vok::ui {

// The application's arguments, less the launcher's panel option.
class QtCommandLine : public CommandLine {
public:
    std::vector<std::string> Arguments() override;
};

} // namespace vok::ui
