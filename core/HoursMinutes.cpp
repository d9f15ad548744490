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

std::string HoursMinutesText(std::int32_t n) {
    // 64-bit so that no step can overflow, INT32_MIN included.
    const std::int64_t value = n;
    const std::int64_t hours = value / 60;
    const std::int64_t minutes = value - 60 * hours;
    return std::to_string(hours) + ":" + TwoDigitPad(std::to_string(minutes));
}

} // namespace vok
