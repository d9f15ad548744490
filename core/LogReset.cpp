#include "core/LogReset.h"

#include "core/Allowance.h"
#include "core/Errors.h"
#include "core/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace vok {

std::string PeriodSummary(std::int64_t voksUsed) {
    return std::string(LineEnd) + "Voks Used = " + std::to_string(voksUsed) + std::string(LineEnd);
}

void ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                   std::string_view header, std::int32_t voksLeft,
                   const std::function<void()>& warnOldLogMissing) {
    if (::unlink(oldLogPath.c_str()) != 0) {
        warnOldLogMissing();
    }
    // Any 32-bit figure left gives units used that fit 64 bits.
    AppendToFile(logPath, PeriodSummary(std::int64_t{VokAllowance} - voksLeft));
    if (std::rename(logPath.c_str(), oldLogPath.c_str()) != 0) {
        throw FileError(errno);
    }
    CreateLog(logPath, header);
}

} // namespace vok
