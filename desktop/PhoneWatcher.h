// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PhoneCalls.h"
#include "desktop/PhoneCallWatch.h"

#include <functional>
#include <memory>

namespace vok::ui {

class GnomeCallsReader;
class ModemManagerReader;

// Calls on the phone stack, watched for their owner: ModemManager on the system bus and GNOME
// Calls on the session bus, each picked up when it appears, through their signals alone (no
// polling, no timer). Nothing is looked at before Begin, so the owner starts it once the
// window is shown. The events come from Qt's event loop, each run through the runner given
// (the windows' handler guard).
class PhoneWatcher : public PhoneCallWatch {
public:
    PhoneWatcher(PhoneCallEvents events, std::function<void(const std::function<void()>&)> runner);
    ~PhoneWatcher() override;
    PhoneWatcher(const PhoneWatcher&) = delete;
    PhoneWatcher& operator=(const PhoneWatcher&) = delete;

    void Begin() override;
    // Whether an incoming call answered from now on is timed (the plan's choice).
    void CountIncoming(bool counted) override { calls_.CountIncoming(counted); }
    // The user's Stop ended the timing: the calls going on are not timed again.
    void TimingStopped() override { calls_.TimingStopped(); }
    // A watched call is being timed.
    bool Timing() const { return calls_.Timing(); }

private:
    std::function<void(const std::function<void()>&)> runner_;
    PhoneCalls calls_;
    std::unique_ptr<ModemManagerReader> modem_;
    std::unique_ptr<GnomeCallsReader> gnomeCalls_;
};

} // namespace vok::ui
