// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogReset.h"

#include "core/AtomicFileWrite.h"
#include "core/CheckedArithmetic.h"
#include "core/DataFiles.h"
#include "core/Errors.h"
#include "core/LogFile.h"
#include "core/LogLines.h"
#include "core/LogRewrite.h"
#include "core/LogSplit.h"
#include "core/LogTally.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

std::string PeriodSummary(std::int64_t voksUsed) {
    return std::string(LineEnd) + "Voks Used = " + std::to_string(voksUsed) + std::string(LineEnd);
}

namespace {

// Whether the file at path could be deleted or renamed over: something other than a folder
// has its name, and its folder lets it go (the folder is writable and, when sticky, the file or
// the folder is ours).
bool NameCanGo(const std::string& path) {
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0 || S_ISDIR(file.st_mode)) {
        return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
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

// The part of the log that closes, and its units: the whole log, or with keepFrom what
// SplitLogAt leaves to close. The entries' dates are read only where they matter: for the
// lines that stay, and for the name of a plan period's history file.
SplitLog ClosingPart(std::string_view bytes, const std::optional<CivilDate>& keepFrom,
                     const std::optional<PeriodHistory>& history, const Tariff& plan) {
    if (keepFrom || (history && plan.Period)) {
        return SplitLogAt(bytes, keepFrom, history ? history->Day : *keepFrom);
    }
    LogTally tally;
    tally.Feed(bytes);
    tally.Finish();
    SplitLog all;
    all.Closing = bytes;
    all.Sum = all.ClosingSum = tally.Sum();
    return all;
}

} // namespace

struct PreparedReset::Files {
    Files(const std::string& oldLogPath, const std::string& logPath)
        : Old(oldLogPath), Fresh(logPath) {}
    TemporaryFile Old;         // beside the old log's name, a file of its own
    PreparedReplacement Fresh; // beside the log's target
};

PreparedReset::PreparedReset(const std::string& logPath, const std::string& oldLogPath,
                             std::string_view header,
                             const std::function<void()>& warnOldLogMissing,
                             const std::optional<PeriodHistory>& history,
                             const std::optional<CivilDate>& keepFrom)
    : logPath_(logPath), oldLogPath_(oldLogPath), history_(history) {
    if (!NameCanGo(oldLogPath)) {
        warnOldLogMissing();
    }
    // The summary holds the log as it is now: it may have changed since the last tally, or
    // that tally may have failed.
    const Plan plan = ReadPlanFile(DataFiles::BesideLog(logPath).PlanPath());
    read_ = WholeFileBytes(logPath);
    SplitLog split = ClosingPart(read_, keepFrom, history, plan);
    // The figure left must fit, as the tally's does; any such figure gives units used that
    // fit 64 bits.
    CheckedNarrow(CheckedSub(std::int64_t{plan.Allowance}, split.Sum));
    closing_ = std::move(split.Closing);
    summary_ = PeriodSummary(split.ClosingSum);
    if (history_) {
        history_->Day = HistoryFileDay(history->Day, plan, split.LastClosingDay);
    }
    files_ = std::make_unique<Files>(oldLogPath, logPath);
    files_->Old.KeepModeOf(logPath);
    files_->Old.Write(closing_);
    files_->Old.Write(summary_);
    files_->Old.FlushAndClose();
    files_->Fresh.Write(std::string(header).append(LineEnd));
    files_->Fresh.Write(split.Kept);
    files_->Fresh.FlushAndClose();
}

PreparedReset::~PreparedReset() = default;

std::optional<std::string> PreparedReset::PutInPlace() {
    std::optional<KeptPeriod> kept;
    if (history_) {
        kept = KeepInHistory(*history_, logPath_, summary_, closing_);
    }
    // An appender waits until the new log is in place, and then writes there.
    std::optional<LogWriteLock> lock;
    try {
        lock.emplace(logPath_);
        // Under the lock and last before the renames: an entry appended since the read
        // (another program in the folder) stops the reset.
        CheckLogUnchanged(logPath_, read_);
        // Before the old log is replaced: a log its folder keeps (another's, in a sticky
        // folder) would leave the closing period in both files.
        if (!NameCanGo(files_->Fresh.Target())) {
            throw FileError(EACCES);
        }
        // The old log is not deleted ahead: the rename replaces it in one step, so it stays as
        // it was until the closing period takes its place.
        if (!files_->Old.RenameTo(oldLogPath_)) {
            throw FileError(EACCES);
        }
    } catch (...) {
        // The period is still open: its copy would stand beside the one the next reset makes.
        if (kept) {
            TakeBackFromHistory(*kept);
        }
        throw;
    }
    if (!files_->Fresh.PutInPlace()) {
        throw FileError(EACCES);
    }
    return kept ? std::optional(kept->Path) : std::nullopt;
}

std::optional<std::string> ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                                         std::string_view header,
                                         const std::function<void()>& warnOldLogMissing,
                                         const std::optional<PeriodHistory>& history,
                                         const std::optional<CivilDate>& keepFrom) {
    return PreparedReset(logPath, oldLogPath, header, warnOldLogMissing, history, keepFrom)
        .PutInPlace();
}

} // namespace vok
