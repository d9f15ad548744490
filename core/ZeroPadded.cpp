// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ZeroPadded.h"

#include <algorithm>
#include <charconv>

namespace vok {

char* PutZeroPadded(char* out, std::int64_t value, std::size_t width) {
    char digits[MostDecimalCharacters];
    // The 20-character buffer fits every int64_t, the lowest value being a sign and 19 digits, so
    // the end pointer is used without checking the returned error code.
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width) {
        // Text already as long as width gets no zeros: (123, 2) writes "123" unchanged.
        out = std::fill_n(out, width - length, '0');
    }
    return std::copy(static_cast<const char*>(digits), end, out);
}

std::string ZeroPadded(std::int64_t value, std::size_t width) {
    // The buffer starts at the larger of width and the longest decimal text, then is cut to the
    // end PutZeroPadded returns: for (5, 2) the 20 characters shrink to "05".
    std::string text(std::max(width, MostDecimalCharacters), '0');
    text.resize(static_cast<std::size_t>(PutZeroPadded(text.data(), value, width) - text.data()));
    return text;
}

} // namespace vok
