// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace vok::app {

// The user's data folder, where the launcher runs the program: VOKTIMER_DIR, else
// XDG_DATA_HOME/voktimer, else HOME/.local/share/voktimer. An empty variable counts as unset,
// and a relative XDG_DATA_HOME is ignored, as the XDG base directory rules say. nullopt when
// the folder would need HOME and it is not set. Null pointers are unset variables.
std::optional<std::string> DataFolderPath(const char* voktimerDir, const char* xdgDataHome,
                                          const char* home);

// Makes the folder and any folders above it that are missing; the reason it could not, or
// nullopt.
std::optional<std::string> MakeDataFolder(const std::string& folder);

// Gives the folder a copy of the read-me for the help window, unless something (the user's
// own read-me, a link) already has its name. False when the copy could not be made.
bool SeedReadMe(const std::string& readMe, const std::string& folder);

} // namespace vok::app
