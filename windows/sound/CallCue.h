// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallCue.h"
#include "core/Plan.h"
#include "windows/WindowSeams.h"

#include <cstdint>
#include <memory>
#include <optional>

class QTimer;

namespace vok::ui {

// The cue before each next unit of a timed call, from a timer of its own: it sounds at its
// moment whatever the two-second tick is doing, and touches no field. The hush is the
// warning's alone.
class CallCue {
public:
    explicit CallCue(WindowSeams& seams);
    ~CallCue();
    CallCue(const CallCue&) = delete;
    CallCue& operator=(const CallCue&) = delete;

    // Arms the cue for a call started at startBootClockMs, counted by the call's plan: the one
    // its Start read. A plan without a cue arms nothing.
    void Begin(std::int64_t startBootClockMs, const Tariff& plan);
    void End();

    // The cue's timer, single-shot at the next cue's moment, and its handler: the cue sounds
    // when its moment has come and its charge has not, then the next one is armed.
    QTimer* Timer() const { return timer_.get(); }
    void TimerTimer();

private:
    std::int64_t ElapsedMs() const;
    void Arm(std::int64_t elapsedMs);

    WindowSeams& seams_;
    std::unique_ptr<QTimer> timer_;
    std::int64_t startBootClockMs_ = 0;
    Tariff plan_;
    std::int64_t lastChargeCuedMs_ = -1;
    std::optional<CueMoment> next_;
};

} // namespace vok::ui
