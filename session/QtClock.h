// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/Clock.h"

namespace vok::ui {

// The system's clocks.
class QtClock : public Clock {
public:
    DateTime LocalNow() override;
    std::int64_t BootClockMs() override;
};

} // namespace vok::ui
