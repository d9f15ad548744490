// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneTiming.h"

#include "core/CallSource.h"
#include "desktop/PhoneWatcher.h"
#include "session/CallSession.h"

#include <QString>
#include <QTimer>

namespace vok::ui {

namespace {

CallSource SourceOf(PhoneSource source) {
    return source == PhoneSource::Modem ? CallSource::Modem : CallSource::Calls;
}

QString ServiceName(PhoneSource source) {
    return source == PhoneSource::Modem ? QStringLiteral("ModemManager")
                                        : QStringLiteral("GNOME Calls");
}

ClockReading ReadingNow(Clock& clock) {
    return {clock.LocalNow(), clock.BootClockMs()};
}

std::unique_ptr<PhoneCallWatch> MakePhoneWatcher(PhoneCallEvents events,
                                                 PhoneCallWatch::Runner runner) {
    return std::make_unique<PhoneWatcher>(std::move(events), std::move(runner));
}

} // namespace

PhoneTiming::PhoneTiming(CallSession& session, Notifier& notifier, Runner runner)
    : PhoneTiming(session, notifier, std::move(runner), MakePhoneWatcher) {}

PhoneTiming::PhoneTiming(CallSession& session, Notifier& notifier, Runner runner,
                         PhoneCallWatch::Maker makeWatch)
    : session_(session), notifier_(notifier), runner_(std::move(runner)),
      makeWatch_(std::move(makeWatch)) {
    session_.Watch(*this);
}

PhoneTiming::~PhoneTiming() {
    session_.Unwatch(*this);
}

void PhoneTiming::Begin() {
    begun_ = true;
    FollowPlan();
}

void PhoneTiming::LogTallied() {
    if (begun_) {
        FollowPlan();
    }
}

// The switches are read at every count, as the rest of the plan: watching starts at the first
// count that finds watch = true; a later count without it leaves the calls untimed. The watcher
// is kept then, as one of its own events may be what counted.
void PhoneTiming::FollowPlan() {
    const PhoneSwitches& phone = session_.TalliedPlan().Phone;
    following_ = phone.Watch;
    if (!following_ && !watcher_) {
        return;
    }
    if (!watcher_) {
        PhoneCallEvents events;
        events.Answered = [this](PhoneSource source) { Answered(source); };
        events.Ended = [this] { Ended(); };
        events.Lost = [this](PhoneSource source) { Lost(source); };
        events.Unrecognised = [this](PhoneSource source, bool stillTimed) {
            Unrecognised(source, stillTimed);
        };
        watcher_ = makeWatch_(std::move(events), runner_);
        watcher_->CountIncoming(phone.Incoming);
        watcher_->Begin();
        return;
    }
    watcher_->CountIncoming(phone.Incoming);
}

bool PhoneTiming::WatchedEntryOnOffer() const {
    const SessionCall* call = session_.Call();
    return call && call->StoppedAt && call->Record.Source != CallSource::Hand;
}

void PhoneTiming::Answered(PhoneSource source) {
    // A charged call seen answered is not forgotten behind the box of the one before: it waits
    // for that entry's answer, behind any other waiting call.
    if (following_ && (WatchedEntryOnOffer() || !waiting_.empty())) {
        waiting_.push_back({SourceOf(source), ReadingNow(session_.Clocks()), std::nullopt});
        return;
    }
    // A call in hand is the user's: the watched calls going on are left alone, and not timed
    // later either.
    bool started = false;
    try {
        started = following_ && !session_.CallInHand() && session_.Start(SourceOf(source));
    } catch (...) {
        watcher_->TimingStopped();
        throw;
    }
    if (!started) {
        watcher_->TimingStopped();
        return;
    }
    timing_ = true;
}

void PhoneTiming::Ended() {
    if (!waiting_.empty() && !waiting_.back().EndedAt) {
        waiting_.back().EndedAt = ReadingNow(session_.Clocks());
        return;
    }
    if (!timing_ || !session_.Running()) {
        return;
    }
    StopTiming(std::nullopt);
}

void PhoneTiming::StopTiming(const std::optional<ClockReading>& endedAt) {
    stopping_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{stopping_};
    const bool ask = session_.TalliedPlan().Phone.Ask;
    if (endedAt) {
        session_.StopAt(ask, *endedAt);
    } else {
        session_.Stop(ask);
    }
}

void PhoneTiming::StartWaiting() {
    if (waiting_.empty()) {
        return;
    }
    // A count without watch = true, or a call started by hand meanwhile, which keeps its
    // precedence: the waiting calls are left untimed.
    if (!following_ || session_.CallInHand()) {
        LeaveUntimed();
        return;
    }
    const WaitingCall next = waiting_.front();
    waiting_.pop_front();
    bool started = false;
    try {
        started = session_.StartAt(next.Source, next.AnsweredAt);
    } catch (...) {
        LeaveUntimed();
        throw;
    }
    if (!started) {
        LeaveUntimed();
        return;
    }
    timing_ = true;
    if (next.EndedAt) {
        StopTiming(next.EndedAt);
    }
}

void PhoneTiming::LeaveUntimed() {
    waiting_.clear();
    if (watcher_) {
        watcher_->TimingStopped();
    }
}

void PhoneTiming::CallStopped() {
    // The user's Stop: the watched calls going on are not timed again.
    if (timing_ && !stopping_ && watcher_) {
        watcher_->TimingStopped();
    }
}

void PhoneTiming::CallEnded() {
    timing_ = false;
    lostTold_ = false;
    if (waiting_.empty()) {
        return;
    }
    // Once the Stop that tells this is through: the next call's Stop is not taken for a
    // repeat of this one, and every observer hears this end before the next start.
    QTimer::singleShot(0, &later_, [this] { runner_([this] { StartWaiting(); }); });
}

void PhoneTiming::Lost(PhoneSource source) {
    if (!timing_ || lostTold_) {
        return;
    }
    lostTold_ = true;
    Tell(lostNotice_, ServiceName(source) + QStringLiteral(" has gone"),
         QStringLiteral("The call is still being timed. Press Stop when it ends, or the timing "
                        "ends when ") +
             ServiceName(source) + QStringLiteral(" is back without a call."));
}

void PhoneTiming::Unrecognised(PhoneSource source, bool stillTimed) {
    if (!following_) {
        return;
    }
    // The call being timed goes on, and no end of it will come from there.
    const QString timedOn =
        stillTimed ? QStringLiteral(" The call is still being timed: press Stop when it ends.")
                   : QString();
    Tell(unrecognisedNotice_, ServiceName(source) + QStringLiteral(" is not followed"),
         QStringLiteral("Its calls' states are numbered as Vok Timer does not know: its calls "
                        "are not timed by themselves.") +
             timedOn);
}

void PhoneTiming::Tell(std::uint32_t& id, const QString& summary, const QString& body) {
    notifier_.Notify(id, summary, body, [&id](std::uint32_t shown) { id = shown; });
}

} // namespace vok::ui
