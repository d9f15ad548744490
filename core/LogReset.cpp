// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogReset.h"

#include "core/AtomicFileWrite.h"
#include "core/Errors.h"
#include "core/LogFile.h"
#include "core/LogLines.h"
#include "core/LogSplit.h"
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

namespace {

std::string FileBytes(const std::string& path) {
    std::string bytes;
    ForEachChunk(path, [&bytes](std::string_view chunk) {
        bytes.append(chunk);
        return true;
    });
    return bytes;
}

// The reset that keeps the new period's entries: the old log and the history copy get the
// closing part and its summary, and the log is replaced by the header and the kept lines. Both
// files are written in full before either takes its place.
std::optional<std::string> ResetKeeping(const std::string& logPath, const std::string& oldLogPath,
                                        std::string_view header,
                                        const std::optional<PeriodHistory>& history,
                                        const std::string& bytes, const SplitLog& split) {
    const std::string summary = PeriodSummary(split.ClosingSum);
    TemporaryFile old(oldLogPath);
    old.KeepModeOf(logPath);
    old.Write(split.Closing);
    old.Write(summary);
    old.FlushAndClose();
    TemporaryFile fresh(logPath);
    fresh.KeepModeOf(logPath);
    fresh.Write(std::string(header).append(LineEnd));
    fresh.Write(split.Kept);
    fresh.FlushAndClose();
    // An entry appended meanwhile (another program in the folder) would be lost with the log.
    if (FileBytes(logPath) != bytes) {
        throw FileError(EAGAIN);
    }
    std::optional<KeptPeriod> kept;
    if (history) {
        kept = KeepInHistory(*history, logPath, summary, split.Closing);
    }
    try {
        if (!old.RenameTo(oldLogPath)) {
            throw FileError(EACCES);
        }
    } catch (...) {
        if (kept) {
            TakeBackFromHistory(*kept);
        }
        throw;
    }
    if (!fresh.RenameTo(logPath)) {
        throw FileError(EACCES);
    }
    return kept ? std::optional(kept->Path) : std::nullopt;
}

} // namespace

std::optional<std::string> ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                                         std::string_view header,
                                         const std::function<void()>& warnOldLogMissing,
                                         const std::optional<PeriodHistory>& history,
                                         const std::optional<CivilDate>& keepFrom) {
    if (!OldLogCanGo(oldLogPath)) {
        warnOldLogMissing();
    }
    // The summary holds the log as it is now: it may have changed since the last tally, or
    // that tally may have failed.
    bool hushed = false;
    const TalliedLog count = TallyExistingLogBytes(logPath, hushed);
    // The entries' dates are read only where they matter: for the lines that stay, and for
    // the name of a plan period's history file.
    std::optional<PeriodHistory> named = history;
    if (keepFrom || (history && count.InEffect.Period)) {
        const std::string bytes = FileBytes(logPath);
        const SplitLog split = SplitLogAt(bytes, keepFrom, history ? history->Day : *keepFrom);
        if (named) {
            named->Day = HistoryFileDay(history->Day, count.InEffect, split.LastClosingDay);
        }
        if (!split.Kept.empty()) {
            return ResetKeeping(logPath, oldLogPath, header, named, bytes, split);
        }
    }
    // Any 32-bit figure left gives units used that fit 64 bits.
    const std::string summary =
        PeriodSummary(std::int64_t{count.InEffect.Allowance} - count.VoksLeft);
    std::optional<KeptPeriod> kept;
    if (named) {
        kept = KeepInHistory(*named, logPath, summary);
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
