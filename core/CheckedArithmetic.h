#pragma once

#include "core/Errors.h"

#include <cstdint>

namespace vok {

// 32-bit arithmetic on outside input: a result that does not fit raises "Arithmetic overflow".

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

// Sums of many 32-bit figures are kept in 64 bits, so only a result that must fit 32 bits can
// overflow them.
inline std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

inline std::int64_t CheckedSub(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        throw ArithmeticError();
    }
    return result;
}

inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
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
