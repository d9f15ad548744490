// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vok {

// The longest decimal text of a 64-bit value: a sign and 19 digits.
inline constexpr std::size_t MostDecimalCharacters = 20;

// Writes value in decimal at out, with zeros in front up to width characters, and returns the
// end; out has room for width and for MostDecimalCharacters characters. Rows of the export are
// written this way, straight into their buffer.
char* PutZeroPadded(char* out, std::int64_t value, std::size_t width);

// The same as a text: (5, 2) is "05", (987, 4) "0987", (123, 2) "123", and (-5, 2) "-5", as the
// minutes of a negative count are written.
std::string ZeroPadded(std::int64_t value, std::size_t width);

} // namespace vok
