// SPDX-License-Identifier: GPL-3.0-or-later
// The add unlogged call dialog's field checks against a second reading of the same rules.

#include "FuzzTarget.h"
#include "ReferenceInteger.h"
#include "core/EnteredCallChecks.h"

#include <algorithm>

namespace vok::fuzz {
namespace {

// Characters first..first+count-1, counted from 1; what there is of them near the end.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t from = std::min(first - 1, text.size());
    return text.substr(from, count);
}

// Whether the characters read as an integer from low to high.
bool IntegerWithin(std::string_view text, std::size_t first, std::int32_t low, std::int32_t high) {
    const auto value = ReferenceInteger(Characters(text, first, 2));
    return value && *value >= low && *value <= high;
}

bool ReferenceDatePasses(std::string_view text) {
    return text.size() <= 8 && IntegerWithin(text, 1, 1, 31) && Characters(text, 3, 1) == "/" &&
           IntegerWithin(text, 4, 1, 12) && Characters(text, 6, 1) == "/" &&
           IntegerWithin(text, 7, 0, 99);
}

std::optional<std::int32_t> ReferenceDurationMinutes(std::string_view text) {
    const auto minutes = ReferenceInteger(text);
    return minutes && *minutes > 0 ? minutes : std::nullopt;
}

bool ReferenceStartTimePasses(std::string_view text) {
    return IntegerWithin(text, 1, 0, 23) && Characters(text, 3, 1) == ":" &&
           IntegerWithin(text, 4, 0, 59);
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    using namespace vok::fuzz;
    const std::string_view text = TextOf(data, size);
    Require(DateFieldPasses(text) == ReferenceDatePasses(text),
            "the date check agrees with the reference");
    Require(DurationFieldMinutes(text) == ReferenceDurationMinutes(text),
            "the duration check agrees with the reference");
    Require(StartTimeFieldPasses(text) == ReferenceStartTimePasses(text),
            "the start time check agrees with the reference");
    return 0;
}
