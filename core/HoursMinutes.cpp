// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HoursMinutes.h"

#include "core/ZeroPadded.h"

namespace vok {

std::string HoursMinutesText(std::int64_t n) {
    // Truncating division keeps the minutes' sign; no step can overflow, INT64_MIN included.
    const std::int64_t hours = n / 60;
    const std::int64_t minutes = n - 60 * hours;
    return std::to_string(hours) + ":" + ZeroPadded(minutes, 2);
}

} // namespace vok
