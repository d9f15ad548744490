// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <cstdint>

namespace vok::ui {

// The session's clocks: the wall clock for dates and bands, the boot-time one for a call's
// elapsed time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime LocalNow() = 0;
    // Milliseconds on the boot-time clock: it counts on through a suspend and never jumps
    // when the wall clock is set.
    virtual std::int64_t BootClockMs() = 0;
};

} // namespace vok::ui
