// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vok {

// The checks the add unlogged call dialog makes on its three texts before it offers an entry.

// "dd/mm/yy" by its pieces: day 1-31 and month 1-12 as integers, "/" in the third and sixth
// places, year 00-99, at most eight characters. No calendar check: 31/02/26 passes.
bool DateFieldPasses(std::string_view text);

// The duration in minutes when it is a positive integer.
std::optional<std::int32_t> DurationFieldMinutes(std::string_view text);

// "hh:mm" by its pieces: hour 0-23, ":" in the third place, minute 0-59; anything after the
// fifth character is not looked at.
bool StartTimeFieldPasses(std::string_view text);

} // namespace vok
