// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace vok::ui {

// The program's command line.
class CommandLine {
public:
    virtual ~CommandLine() = default;

    // The arguments after the program's name.
    virtual std::vector<std::string> Arguments() = 0;
};

} // namespace vok::ui
