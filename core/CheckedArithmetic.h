// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Errors.h"

#include <concepts>
#include <cstdint>

namespace vok {

// Arithmetic on outside input: a result that does not fit raises "Arithmetic overflow".
// Figures are 32-bit; sums of many of them are kept in 64 bits, so only a result that must fit
// 32 bits can overflow them.
template <typename T>
concept CheckedInteger = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t>;

template <CheckedInteger T> T CheckedAdd(T a, T b) {
    T result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

template <CheckedInteger T> T CheckedSub(T a, T b) {
    T result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

template <CheckedInteger T> T CheckedMul(T a, T b) {
    T result = 0;
    if (__builtin_mul_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

inline std::int32_t CheckedNarrow(std::int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) {
        throw ArithmeticError();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace vok
