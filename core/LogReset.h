// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LogHistory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The old log's name in the working folder: the period the last reset closed.
inline constexpr std::string_view DefaultOldLogFileName = "voklog.old";

// The lines that close a period: an empty line, then "Voks Used = " and the units used.
std::string PeriodSummary(std::int64_t voksUsed);

// Begins a new period: tallies the log, appends the period summary to it, renames it to the
// old log (replacing that) and creates a fresh log holding only the header. When the old log
// cannot be removed (it is missing, a folder, or its folder will not let it go), calls
// warnOldLogMissing first and carries on. A failure from the tally on raises (the tally's
// ConversionError, or FileError), the later steps are not done, and the old log is left as it
// was.
//
// With a history, the closing log and its summary are first kept there as well (see
// KeepInHistory): a copy that cannot be made stops the reset before the log is touched, and a
// failure before the log has become the old log takes the copy back. Returns the copy's path.
std::optional<std::string>
ResetLogFiles(const std::string& logPath, const std::string& oldLogPath, std::string_view header,
              const std::function<void()>& warnOldLogMissing,
              const std::optional<PeriodHistory>& history = std::nullopt);

} // namespace vok
