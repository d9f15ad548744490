// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// A log's bytes parted where a new period begins: the timed and entered entries dated on or
// after its first day stay, in their order and with their line ends; every other byte closes
// with the period (credits and lines written by hand, blank lines, the header, and whatever
// follows byte 26).
struct SplitLog {
    std::string Closing;
    std::string Kept;
    std::int64_t Sum = 0;        // the tally's sum of the whole log
    std::int64_t ClosingSum = 0; // ... of the closing part
    // The latest date of a closing entry that is not after today, if any.
    std::optional<CivilDate> LastClosingDay;
};

// Reads the bytes as the tally does (raising as it does); with no keepFrom everything closes.
// today places two-digit years in their century.
SplitLog SplitLogAt(std::string_view bytes, const std::optional<CivilDate>& keepFrom,
                    const CivilDate& today);

} // namespace vok
