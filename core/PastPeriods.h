// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vok {

// The files the resets kept in the history folder ("voklog-2026-12-31.txt", "...-2.txt"),
// oldest first, as paths in the folder. A missing folder holds none; one that cannot be read
// raises FileError.
std::vector<std::string> HistoryFiles(const std::string& historyFolder);

// Whether one of the files holds the old log byte for byte: a reset keeps both, so an old log
// that no history file matches closed a period before history was kept. A missing old log
// counts as kept.
bool OldLogIsArchived(const std::string& oldLogPath, const std::vector<std::string>& historyFiles);

// One closed period as its file holds it.
struct PastPeriod {
    std::string Path;
    bool Archived = true;           // false for an old log with no copy in the history folder
    std::string Error;              // why the file could not be read; the figures are then empty
    std::optional<CivilDate> First; // the earliest and latest dates of its calls
    std::optional<CivilDate> Last;
    std::optional<std::int64_t> Summary; // the units used, from its last "Voks Used = " line
    std::int64_t CountedUnits = 0;       // the sum of its lines, as the tally counts them
    std::int64_t Calls = 0;              // timed and entered entries
    std::int64_t TotalCallMs = 0;
    std::int64_t LongestCallMs = 0;

    // The units used: its summary, or what its lines count when it has none.
    std::int64_t VoksUsed() const { return Summary.value_or(CountedUnits); }
    bool OverAllowance(std::int32_t allowance) const { return VoksUsed() > allowance; }
};

// Reads one period's file. A file that cannot be read or tallied is returned with the error's
// text, never raised.
PastPeriod ReadPastPeriod(const std::string& path, const CivilDate& today);

// Every period kept in the history folder, newest first, then the old log when it is not
// archived (it is older than them all). A history folder that cannot be read is listed as one
// entry with its error.
std::vector<PastPeriod> ReadPastPeriods(const std::string& historyFolder,
                                        const std::string& oldLogPath, const CivilDate& today);

} // namespace vok
