// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PhoneCalls.h"

#include <functional>
#include <memory>

namespace vok::ui {

// What PhoneTiming needs of the phone stack's watcher: the program's is PhoneWatcher, on the
// buses; a test's feeds the call rules itself.
class PhoneCallWatch {
public:
    using Runner = std::function<void(const std::function<void()>&)>;
    // Makes the watcher that tells events, each run through the runner.
    using Maker = std::function<std::unique_ptr<PhoneCallWatch>(PhoneCallEvents, Runner)>;

    virtual ~PhoneCallWatch() = default;

    virtual void Begin() = 0;
    // Whether an incoming call answered from now on is timed (the plan's choice).
    virtual void CountIncoming(bool counted) = 0;
    // The timing was stopped or refused: the calls going on are not timed again.
    virtual void TimingStopped() = 0;

protected:
    PhoneCallWatch() = default;
    PhoneCallWatch(const PhoneCallWatch&) = default;
    PhoneCallWatch& operator=(const PhoneCallWatch&) = default;
};

} // namespace vok::ui
