// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/Clock.h"

#include <cstdint>

namespace vok::ui::testing {

// Clocks a test sets.
class ScriptedClock : public Clock {
public:
    DateTime Now;
    std::int64_t BootClock = 1'000'000;

    // Moves both clocks on together, as real time passes.
    void Advance(std::int64_t ms) {
        Now = DateTime::FromMilliseconds(Now.Milliseconds() + ms);
        BootClock += ms;
    }

    DateTime LocalNow() override { return Now; }
    std::int64_t BootClockMs() override { return BootClock; }
};

} // namespace vok::ui::testing
