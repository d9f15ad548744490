// SPDX-License-Identifier: GPL-3.0-or-later
// Integer reading against a second reading of its own; values written back read the same.

#include "FuzzTarget.h"
#include "ReferenceInteger.h"
#include "core/Errors.h"
#include "core/HoursMinutes.h"
#include "core/IntegerText.h"

#include <string>

namespace vok::fuzz {
namespace {

// The raising form gives the same value, or the conversion error naming the whole text.
void RequireRaisingFormAgrees(std::string_view text, const std::optional<std::int32_t>& value) {
    try {
        const auto read = IntegerText(text);
        Require(value == read, "IntegerText reads what TryIntegerText reads");
    } catch (const ConversionError& error) {
        Require(!value.has_value(), "IntegerText raises only when TryIntegerText fails");
        const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
        Require(error.Message() == expected, "the conversion error names the whole text");
    }
}

// Hours and minutes as HoursMinutesText writes them add up to the units again.
void RequireHoursMinutesReadBack(std::int32_t units) {
    const std::string text = HoursMinutesText(units);
    const auto colon = text.find(':');
    Require(colon != std::string::npos, "hours and minutes are parted by a colon");
    const auto hours = ReferenceInteger(std::string_view(text).substr(0, colon));
    const std::string_view minutesText = std::string_view(text).substr(colon + 1);
    const auto minutes = ReferenceInteger(minutesText);
    Require(hours && minutes, "hours and minutes are decimal integers");
    Require(minutesText.size() >= 2, "the minutes take two characters at least");
    Require(*minutes > -60 && *minutes < 60, "the minutes stay within an hour");
    Require(*minutes == 0 || (*minutes < 0) == (units < 0), "the minutes keep the sign");
    Require(std::int64_t{*hours} * 60 + *minutes == units, "hours and minutes add up");
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    using namespace vok::fuzz;
    const std::string_view text = TextOf(data, size);
    const auto value = TryIntegerText(text);
    Require(value == ReferenceInteger(text), "TryIntegerText agrees with the reference reading");
    RequireRaisingFormAgrees(text, value);
    if (value) {
        Require(TryIntegerText(std::to_string(*value)) == value, "decimal text reads back");
        RequireHoursMinutesReadBack(*value);
    }
    return 0;
}
