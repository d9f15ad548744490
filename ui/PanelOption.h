// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace vok::ui {

// Whether the program puts its icon on the desktop's panel: yes unless --no-tray is among the
// arguments. Every other way of turning the icon off belongs here too.
bool PanelIconWanted(const std::vector<std::string>& arguments);

// The arguments less --no-tray, so that the start options keep their places wherever it stands.
std::vector<std::string> WithoutPanelOption(std::vector<std::string> arguments);

} // namespace vok::ui
