#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vok {

// The lines that close a period: an empty line, then "Voks Used = " and the units used.
std::string PeriodSummary(std::int64_t voksUsed);

// Begins a new period: appends the period summary to the log, renames the log to the old log
// (replacing it) and creates a fresh log holding only the header. voksLeft is the last
// tally's figure. When the old log could not be deleted (it is missing, or a folder), calls
// warnOldLogMissing first and carries on. A failure from the summary on raises FileError, the
// later steps are not done, and the old log is left as it was.
void ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                   std::string_view header, std::int32_t voksLeft,
                   const std::function<void()>& warnOldLogMissing);

} // namespace vok
