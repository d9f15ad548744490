// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vok {

// Reads an integer: leading blanks, then "$" and hex digits, or an optional sign and decimal
// digits; nothing after; within the 32-bit signed range.
std::optional<std::int32_t> TryIntegerText(std::string_view text);

// As TryIntegerText, raising "'text' is not a valid integer value" when it does not read.
std::int32_t IntegerText(std::string_view text);

} // namespace vok
