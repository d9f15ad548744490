// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/sound/CallCue.h"

#include "windows/HandlerGuard.h"

#include <QTimer>
#include <algorithm>

namespace vok::ui {

CallCue::CallCue(WindowSeams& seams) : seams_(seams), timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    // Within a few milliseconds of its moment, where a coarse timer may be 5% out.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(),
                     [this] { Guarded(seams_, [this] { TimerTimer(); }); });
}

CallCue::~CallCue() = default;

void CallCue::Begin(std::int64_t startBootClockMs, const Tariff& plan) {
    startBootClockMs_ = startBootClockMs;
    plan_ = plan;
    lastChargeCuedMs_ = -1;
    Arm(ElapsedMs());
}

void CallCue::End() {
    timer_->stop();
    next_.reset();
}

std::int64_t CallCue::ElapsedMs() const {
    return seams_.Clock.BootClockMs() - startBootClockMs_;
}

void CallCue::TimerTimer() {
    if (!next_) {
        return;
    }
    const std::int64_t elapsed = ElapsedMs();
    // Early by the boot clock, the same cue is armed again for later.
    if (elapsed >= next_->AtMs) {
        // Late past its charge (the machine slept), a cue would warn of what has happened.
        if (elapsed < next_->ChargeAtMs) {
            seams_.Sounds.Cue();
        }
        lastChargeCuedMs_ = next_->ChargeAtMs;
    }
    Arm(elapsed);
}

void CallCue::Arm(std::int64_t elapsedMs) {
    next_ = NextCue(elapsedMs, lastChargeCuedMs_, plan_);
    if (!next_) {
        timer_->stop();
        return;
    }
    // The next charge is at most a day and an hour away (the longest minimum or free time and
    // the longest block): well within an int's milliseconds.
    timer_->start(static_cast<int>(std::max(next_->AtMs - elapsedMs, std::int64_t{0})));
}

} // namespace vok::ui
