// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFolder.h"

#include "core/DataFiles.h"

#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace vok::app {

namespace {

// Null and empty both count as unset, so an exported but empty variable falls through to the next
// choice.
bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

std::optional<std::string> DataFolderPath(const char* voktimerDir, const char* xdgDataHome,
                                          const char* home) {
    if (IsSet(voktimerDir)) {
        return std::string(voktimerDir);
    }
    // Only an absolute path is taken: XDG_DATA_HOME=/data gives /data/voktimer, while
    // XDG_DATA_HOME=data falls through to HOME.
    if (IsSet(xdgDataHome) && *xdgDataHome == '/') {
        return std::string(xdgDataHome) + "/voktimer";
    }
    if (!IsSet(home)) {
        return std::nullopt;
    }
    return std::string(home) + "/.local/share/voktimer";
}

std::optional<std::string> MakeDataFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload does not throw, and a folder that already exists leaves error clear.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.message();
    }
    // A file of that name is no folder, though nothing had to be made.
    if (!std::filesystem::is_directory(folder, error)) {
        // Any answer but a directory, including a check that itself failed, is reported as not a
        // directory.
        return std::make_error_code(std::errc::not_a_directory).message();
    }
    return std::nullopt;
}

bool SeedReadMe(const std::string& readMe, const std::string& folder) {
    const std::string copy = DataFiles(folder).ReadMePath();
    struct stat existing {};
    // lstat does not follow links, so even a dangling link counts as the name being taken.
    if (::lstat(copy.c_str(), &existing) == 0) {
        return true;
    }
    std::error_code error;
    // The copy is made without overwriting, so a file that appears after the check fails the copy
    // rather than being replaced.
    return std::filesystem::copy_file(readMe, copy, error) && !error;
}

} // namespace vok::app
