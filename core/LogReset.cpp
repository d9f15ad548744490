// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogReset.h"

#include "core/Errors.h"
#include "core/LogFile.h"
#include "core/LogTally.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

std::string PeriodSummary(std::int64_t voksUsed) {
    return std::string(LineEnd) + "Voks Used = " + std::to_string(voksUsed) + std::string(LineEnd);
}

namespace {

// Whether the old log could be deleted: something other than a folder has its name, and its
// folder lets it go (the folder is writable and, when sticky, the file or the folder is ours).
bool OldLogCanGo(const std::string& oldLogPath) {
    struct stat file {};
    if (::lstat(oldLogPath.c_str(), &file) != 0 || S_ISDIR(file.st_mode)) {
        return false;
    }
    std::string folder = std::filesystem::path(oldLogPath).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    const bool sticky = (info.st_mode & S_ISVTX) != 0;
    return !sticky || user == 0 || user == file.st_uid || user == info.st_uid;
}

} // namespace

std::optional<std::string> ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                                         std::string_view header,
                                         const std::function<void()>& warnOldLogMissing,
                                         const std::optional<PeriodHistory>& history) {
    if (!OldLogCanGo(oldLogPath)) {
        warnOldLogMissing();
    }
    // The summary holds the log as it is now: it may have changed since the last tally, or
    // that tally may have failed.
    bool hushed = false;
    const TalliedLog count = TallyExistingLogBytes(logPath, hushed);
    // Any 32-bit figure left gives units used that fit 64 bits.
    const std::string summary =
        PeriodSummary(std::int64_t{count.InEffect.Allowance} - count.VoksLeft);
    std::optional<KeptPeriod> kept;
    if (history) {
        kept = KeepInHistory(*history, logPath, summary);
    }
    try {
        // The old log is not deleted ahead: the rename replaces it in one step, so it stays as
        // it was until the log, summary and all, takes its place, and a failure before that
        // loses the previous period for nothing.
        AppendToFile(logPath, summary);
        if (std::rename(logPath.c_str(), oldLogPath.c_str()) != 0) {
            throw FileError(errno);
        }
    } catch (...) {
        // The period is still open: its copy would stand beside the one the next reset makes.
        if (kept) {
            TakeBackFromHistory(*kept);
        }
        throw;
    }
    CreateLog(logPath, header);
    if (!kept) {
        return std::nullopt;
    }
    return kept->Path;
}

} // namespace vok
