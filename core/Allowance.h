// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vok {

inline constexpr std::int32_t VokAllowance = 600;    // units in one log period
inline constexpr std::int32_t LowVoksThreshold = 10; // fewer units left than this warns

} // namespace vok
