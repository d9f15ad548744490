// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PanelOption.h"

#include <algorithm>
#include <string_view>

namespace vok::ui {

namespace {

constexpr std::string_view NoPanelOption = "--no-tray";

} // namespace

bool PanelIconWanted(const std::vector<std::string>& arguments) {
    // Only an argument equal to the whole option counts, so a form such as "--no-tray=1" leaves
    // the icon wanted.
    return std::find(arguments.begin(), arguments.end(), NoPanelOption) == arguments.end();
}

std::vector<std::string> WithoutPanelOption(std::vector<std::string> arguments) {
    // Removes every copy, so a repeated option leaves none behind, and the other arguments keep
    // their order.
    std::erase(arguments, NoPanelOption);
    return arguments;
}

} // namespace vok::ui
