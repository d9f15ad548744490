// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vok::fuzz {

// A second reading of integer texts, built another way than the program's to compare with it:
// the characters are classified first, then the significant digits are counted against the
// widest 32-bit value and only then converted.
inline std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    int base = 10;
    bool negative = false;
    if (text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto firstSignificant = text.find_first_not_of('0');
    if (firstSignificant == std::string_view::npos) {
        return 0;
    }
    text.remove_prefix(firstSignificant);
    if (text.size() > (base == 16 ? 8U : 10U)) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace vok::fuzz
