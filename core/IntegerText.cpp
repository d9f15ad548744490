// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IntegerText.h"

#include "core/Errors.h"

namespace vok {

namespace {

// Only space and tab count as blanks, and only before the number. Magnitude rejects any later
// non-digit, so a trailing blank makes the text fail.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accumulates digits of the given base into a magnitude no larger than limit.
std::optional<std::int64_t> Magnitude(std::string_view digits, int base, std::int64_t limit) {
    // An empty digit run fails, so "", "-", "+" and a lone "$" do not read.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
        // Checking after every digit keeps value at most limit times base plus a digit, well
        // inside 64 bits, so no step can overflow.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<std::int32_t> TryIntegerText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    std::string_view rest = text.substr(pos);
    if (!rest.empty() && rest.front() == '$') {
        // A hex text takes no sign and stops at INT32_MAX: "$7FFFFFFF" reads, while "$80000000"
        // fails.
        const auto value = Magnitude(rest.substr(1), 16, INT32_MAX);
        if (!value) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(*value);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // The negative limit is 2147483648, one past INT32_MAX. So "-2147483648" reads and
    // "2147483648" fails. Negating in 64 bits before the cast keeps that value exact.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    const auto value = Magnitude(rest, 10, limit);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

std::int32_t IntegerText(std::string_view text) {
    if (const auto value = TryIntegerText(text)) {
        return *value;
    }
    // The whole text, blanks included, goes into the message.
    throw ConversionError(FormatMessage("'%s' is not a valid integer value", text));
}

} // namespace vok
