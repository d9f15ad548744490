// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallSource.h"
#include "core/PhoneCalls.h"
#include "desktop/Notifier.h"
#include "desktop/PhoneCallWatch.h"
#include "session/CallSession.h"
#include "session/SessionObserver.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vok::ui {

// The phone stack as a source of Start and Stop, with [phone] watch = true in the plan: a
// watched call answered while no call is in hand starts the timing as Start does, and the end
// of the last watched call runs Stop, asking or not as the plan's ask says. A call in hand
// when one is answered (the user's) is left alone, but one answered while a watched call's
// entry is on offer is timed from its answer once that entry is answered; the user's Stop
// ends a watched call's timing too. A service gone during a watched timing is told once in a
// desktop notice. Nothing is watched before Begin, nor before a count finds watch = true.
class PhoneTiming : public SessionObserver {
public:
    using Runner = PhoneCallWatch::Runner;
    // runner runs each of the watcher's events (the windows' handler guard); the watcher is
    // the phone stack's, or the one makeWatch makes.
    PhoneTiming(CallSession& session, Notifier& notifier, Runner runner);
    PhoneTiming(CallSession& session, Notifier& notifier, Runner runner,
                PhoneCallWatch::Maker makeWatch);
    ~PhoneTiming() override;
    PhoneTiming(const PhoneTiming&) = delete;
    PhoneTiming& operator=(const PhoneTiming&) = delete;

    // The window is shown and start-up's offers are answered: watching may begin.
    void Begin();

    void LogTallied() override;
    void CallStopped() override;
    void CallEnded() override;

private:
    // A watched call answered while a watched call's entry was on offer, to be timed from
    // its answer once that entry is answered.
    struct WaitingCall {
        CallSource Source = CallSource::Modem;
        ClockReading AnsweredAt;
        std::optional<ClockReading> EndedAt;
    };

    void FollowPlan();
    bool WatchedEntryOnOffer() const;
    void Answered(PhoneSource source);
    void Ended();
    void StopTiming(const std::optional<ClockReading>& endedAt);
    void StartWaiting();
    void LeaveUntimed();
    void Lost(PhoneSource source);
    void Unrecognised(PhoneSource source, bool stillTimed);
    void Tell(std::uint32_t& id, const QString& summary, const QString& body);

    CallSession& session_;
    Notifier& notifier_;
    Runner runner_;
    bool begun_ = false;
    bool following_ = false; // the last count's plan says watch = true
    PhoneCallWatch::Maker makeWatch_;
    std::unique_ptr<PhoneCallWatch> watcher_;
    // The call in hand was started by a watched call; our own Stop is under way.
    bool timing_ = false;
    bool stopping_ = false;
    bool lostTold_ = false;
    // Oldest first; only the last can still be going on.
    std::deque<WaitingCall> waiting_;
    QObject later_; // runs the next waiting call once the Stop before it is through
    std::uint32_t lostNotice_ = 0;
    std::uint32_t unrecognisedNotice_ = 0;
};

} // namespace vok::ui
