// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// What the state file holds. Its text is the line "VokTimer state 1", then one line
// name=value for each value set, each ending in CR LF; dates are yyyy-mm-dd.
struct ProgramState {
    // newPeriodAnswered: the first day of the period whose new-period offer was answered.
    std::optional<CivilDate> NewPeriodAnswered;
    // paceNoticeDay: the day the pace notice was last sent.
    std::optional<CivilDate> PaceNoticeDay;
    // Lines of names this release does not know, kept as they are for the release that wrote
    // them.
    std::vector<std::string> OtherLines;

    bool operator==(const ProgramState&) const = default;
};

std::string StateFileText(const ProgramState& state);

// Reads the text; a name it does not know is kept aside, not read. Raises ConversionError
// ("'voktimer.state' is not a valid state file") for a text of another kind or a known name
// with a value it cannot read.
ProgramState ParseStateFile(std::string_view text, const std::string& path);

// The state in the file at path; an empty state when there is none. Raises FileError when it
// cannot be read, ConversionError as ParseStateFile.
ProgramState ReadStateFile(const std::string& path);

// Replaces the file's contents atomically. Raises FileError.
void WriteStateFile(const std::string& path, const ProgramState& state);

} // namespace vok
