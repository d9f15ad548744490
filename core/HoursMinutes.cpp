// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HoursMinutes.h"

namespace vok {

std::string TwoDigitPad(std::string_view text) {
    std::string padded(text);
    if (padded.size() == 1) {
        padded.insert(padded.begin(), '0');
    }
    return padded;
}

std::string HoursMinutesText(std::int64_t n) {
    // Truncating division keeps the minutes' sign; no step can overflow, INT64_MIN included.
    const std::int64_t hours = n / 60;
    const std::int64_t minutes = n - 60 * hours;
    return std::to_string(hours) + ":" + TwoDigitPad(std::to_string(minutes));
}

} // namespace vok
