// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vok {

// Milliseconds on the system's monotonic clock: never set back or forward, and the same for
// every program on the machine until it restarts, so a call's elapsed time can be read by
// another program from the start the call's record keeps.
std::int64_t MonotonicNowMs();

} // namespace vok
