// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace vok::ui {

// Whether the program makes its icon for the desktop's panel at all: yes unless --no-tray is
// among the arguments. The plan's tray key, which can change while the program runs, is read
// by the icon itself (PanelIcon).
bool PanelIconWanted(const std::vector<std::string>& arguments);

// The arguments less --no-tray, so that the start options keep their places wherever it stands.
std::vector<std::string> WithoutPanelOption(std::vector<std::string> arguments);

} // namespace vok::ui
