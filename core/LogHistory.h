// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/Plan.h"

#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The day a closing period's file is named by: the day of the reset; with a plan period, the
// last day of the period the closing log's latest entry (not after the reset) falls in, or of
// the one holding the reset day when it has no dated entry.
CivilDate HistoryFileDay(const CivilDate& resetDay, const Tariff& plan = Tariff{},
                         const std::optional<CivilDate>& lastEntryDay = std::nullopt);

// Where a reset keeps the period it closes.
struct PeriodHistory {
    std::string Folder;
    CivilDate Day; // names the file
};

// A period copied into the history folder.
struct KeptPeriod {
    std::string Folder;
    std::string Path;
    bool MadeFolder = false; // the folder was made for it
};

// Keeps a copy of the log, byte for byte, with the summary lines after it, as a new file in the
// history folder (made when missing) under the first free name for the day. The file appears
// whole or not at all, and never takes the place of another. Raises FileError, and leaves no
// file or folder behind then. With closing, those bytes stand for the log's (its mode is kept).
KeptPeriod KeepInHistory(const PeriodHistory& history, const std::string& logPath,
                         std::string_view summary,
                         const std::optional<std::string_view>& closing = std::nullopt);

// Takes a kept copy back: the file, and the folder when it was made for it and holds nothing
// else.
void TakeBackFromHistory(const KeptPeriod& kept) noexcept;

} // namespace vok
