// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PhoneCalls.h"
#include "desktop/PhoneCallWatch.h"

#include <memory>
#include <utility>

namespace vok::ui::testing {

// The phone stack's watcher with no bus: the test tells the call rules what the services say.
class ScriptedPhoneWatch : public PhoneCallWatch {
public:
    explicit ScriptedPhoneWatch(PhoneCallEvents events) : Calls(std::move(events)) {}

    // A maker that hands the watch it makes to *made as well.
    static Maker MakerFor(ScriptedPhoneWatch** made) {
        return [made](PhoneCallEvents events, const Runner&) {
            auto watch = std::make_unique<ScriptedPhoneWatch>(std::move(events));
            *made = watch.get();
            return std::unique_ptr<PhoneCallWatch>(std::move(watch));
        };
    }

    void Begin() override {}
    void CountIncoming(bool counted) override { Calls.CountIncoming(counted); }
    void TimingStopped() override { Calls.TimingStopped(); }

    PhoneCalls Calls;
};

} // namespace vok::ui::testing
