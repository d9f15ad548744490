// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace vok::ui::testing {

// A module this build made: its copy beside the test program where there is one (the
// unprivileged run copies it there, as the build folder may be closed to that user), else the
// file in the build folder.
inline std::string BuiltModule(const std::string& built) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path beside =
        fs::read_symlink("/proc/self/exe", error).parent_path() / fs::path(built).filename();
    return !error && fs::exists(beside, error) ? beside.string() : built;
}

} // namespace vok::ui::testing
