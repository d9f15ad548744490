// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

// Minutes as hours and minutes (by the built-in plan a unit buys a minute): 600 -> "10:00", 65 ->
// "1:05", -5 -> "0:-5", -65 -> "-1:-5". The minutes keep the sign of n, as the log's users are used
// to.
std::string HoursMinutesText(std::int64_t n);

} // namespace vok
