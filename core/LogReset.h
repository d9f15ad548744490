// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LogHistory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The lines that close a period: an empty line, then "Voks Used = " and the units used.
std::string PeriodSummary(std::int64_t voksUsed);

// Begins a new period: tallies the log, keeps it with the period summary appended as the old
// log (replacing that) and leaves the log holding only the header. When the old log cannot be
// removed (it is missing, a folder, or its folder will not let it go), calls warnOldLogMissing
// first and carries on. A failure from the tally on raises (the tally's ConversionError, or
// FileError), the later steps are not done, and the log and the old log are left as they were.
//
// Both files are written in full before either takes its place, and a log that changed since
// it was read (see CheckLogUnchanged) raises LogChangedError and changes nothing. A log that
// is a symbolic link stays one: its target gets the new log, and the old log and the history
// copy are files of their own beside the link.
//
// With a history, the closing log and its summary are first kept there as well (see
// KeepInHistory): a copy that cannot be made stops the reset before the log is touched, and a
// failure before the log has become the old log takes the copy back. Returns the copy's path.
// The history's day is the day of the reset; the copy is named by HistoryFileDay.
//
// With keepFrom, a new period's first day, the timed and entered entries dated on or after it
// stay in the new log after its header, and are neither in the old log, the copy nor the
// summary (see SplitLogAt).
std::optional<std::string> ResetLogFiles(const std::string& logPath, const std::string& oldLogPath,
                                         std::string_view header,
                                         const std::function<void()>& warnOldLogMissing,
                                         const std::optional<PeriodHistory>& history = std::nullopt,
                                         const std::optional<CivilDate>& keepFrom = std::nullopt);

// A reset in two steps, ResetLogFiles's: made ready (the log read and tallied, the old log and
// the new log written in full beside their places), then put in place, which checks first that
// the log is still what was read. Whatever was not put in place is removed with it.
class PreparedReset {
public:
    PreparedReset(const std::string& logPath, const std::string& oldLogPath,
                  std::string_view header, const std::function<void()>& warnOldLogMissing,
                  const std::optional<PeriodHistory>& history = std::nullopt,
                  const std::optional<CivilDate>& keepFrom = std::nullopt);
    ~PreparedReset();
    PreparedReset(const PreparedReset&) = delete;
    PreparedReset& operator=(const PreparedReset&) = delete;

    // Returns the history copy's path, when one was made. Once.
    std::optional<std::string> PutInPlace();

private:
    struct Files;
    std::string logPath_;
    std::string oldLogPath_;
    std::optional<PeriodHistory> history_;
    std::string read_;    // the log as read
    std::string closing_; // the old log's bytes before the summary
    std::string summary_;
    std::unique_ptr<Files> files_;
};

} // namespace vok
