// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vok {

// Milliseconds on the system's boot-time clock: it keeps counting while the machine is
// suspended, is never set back or forward, and is the same for every program on the machine
// until it restarts, so a call's elapsed time includes a suspend and can be read by another
// program from the start the call's record keeps.
std::int64_t BootClockNowMs();

} // namespace vok
