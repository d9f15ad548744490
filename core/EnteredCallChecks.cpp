// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EnteredCallChecks.h"

#include "core/IntegerText.h"

namespace vok {

namespace {

// Characters first..first+count-1, counted from 1, or what there is of them.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t count) {
    return first - 1 < text.size() ? text.substr(first - 1, count) : std::string_view();
}

// Whether characters first..first+count-1 read as an integer from low to high.
bool PieceInRange(std::string_view text, std::size_t first, std::size_t count, std::int32_t low,
                  std::int32_t high) {
    const auto value = TryIntegerText(Piece(text, first, count));
    return value && *value >= low && *value <= high;
}

} // namespace

bool DateFieldPasses(std::string_view text) {
    return text.size() <= 8 && PieceInRange(text, 1, 2, 1, 31) && Piece(text, 3, 1) == "/" &&
           PieceInRange(text, 4, 2, 1, 12) && Piece(text, 6, 1) == "/" &&
           PieceInRange(text, 7, 2, 0, 99);
}

std::optional<std::int32_t> DurationFieldMinutes(std::string_view text) {
    const auto minutes = TryIntegerText(text);
    return minutes && *minutes > 0 ? minutes : std::nullopt;
}

bool StartTimeFieldPasses(std::string_view text) {
    return PieceInRange(text, 1, 2, 0, 23) && Piece(text, 3, 1) == ":" &&
           PieceInRange(text, 4, 2, 0, 59);
}

} // namespace vok
