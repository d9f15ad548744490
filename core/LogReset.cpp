#include "core/LogReset.h"

#include "core/Allowance.h"
#include "core/Errors.h"
#include "core/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace vok {

std::string PeriodSummary(std::int64_t voksUsed) {
    return std::string(LineEnd) + "Voks Used = " + std::to_string(voksUsed) + std::string(LineEnd);
}

namespace {

// Whether the old log could be deleted: something other than a folder has its name.
bool OldLogCanGo(const std::string& oldLogPath) {
    struct stat info {};
    return ::lstat(oldLogPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

void ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                   std::string_view header, std::int32_t voksLeft,
                   const std::function<void()>& warnOldLogMissing) {
    if (!OldLogCanGo(oldLogPath)) {
        warnOldLogMissing();
    }
    // The old log is not deleted ahead: the rename replaces it in one step, so it stays as it
    // was until the log, summary and all, takes its place, and a failure before that loses
    // the previous period for nothing. Any 32-bit figure left gives units used that fit 64 bits.
    AppendToFile(logPath, PeriodSummary(std::int64_t{VokAllowance} - voksLeft));
    if (std::rename(logPath.c_str(), oldLogPath.c_str()) != 0) {
        throw FileError(errno);
    }
    CreateLog(logPath, header);
}

} // namespace vok
