#include "core/EnteredCallChecks.h"

#include "core/IntegerText.h"

namespace vok {

namespace {

// Characters first..first+count-1, counted from 1, or what there is of them.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t count) {
    return first - 1 < text.size() ? text.substr(first - 1, count) : std::string_view();
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

} // namespace

bool DateFieldPasses(std::string_view text) {
    const auto day = TryIntegerText(Piece(text, 1, 2));
    if (!day) {
        return false;
    }
    bool passes = text.size() <= 8 && InRange(*day, 1, 31) && Piece(text, 3, 1) == "/";
    const auto month = TryIntegerText(Piece(text, 4, 2));
    if (!month) {
        return false;
    }
    passes = passes && InRange(*month, 1, 12) && Piece(text, 6, 1) == "/";
    const auto year = TryIntegerText(Piece(text, 7, 2));
    return year && passes && InRange(*year, 0, 99);
}

std::optional<std::int32_t> DurationFieldMinutes(std::string_view text) {
    const std::int32_t minutes = TryIntegerText(text).value_or(0);
    if (minutes <= 0) {
        return std::nullopt;
    }
    return minutes;
}

bool StartTimeFieldPasses(std::string_view text) {
    const std::int32_t hour = TryIntegerText(Piece(text, 1, 2)).value_or(25);
    const std::int32_t minute = TryIntegerText(Piece(text, 4, 2)).value_or(100);
    return InRange(hour, 0, 23) && Piece(text, 3, 1) == ":" && InRange(minute, 0, 59);
}

} // namespace vok
