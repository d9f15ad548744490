// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BootClock.h"

#include <ctime>

namespace vok {

std::int64_t BootClockNowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // Whole seconds times 1000 plus nanoseconds cut down to milliseconds: 7 s and 999999999 ns
    // give 7999.
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace vok
