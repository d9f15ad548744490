// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneTiming.h"

#include "core/CallSource.h"
#include "desktop/PhoneWatcher.h"
#include "session/CallSession.h"

#include <QString>

namespace vok::ui {

namespace {

CallSource SourceOf(PhoneSource source) {
    return source == PhoneSource::Modem ? CallSource::Modem : CallSource::Calls;
}

QString ServiceName(PhoneSource source) {
    return source == PhoneSource::Modem ? QStringLiteral("ModemManager")
                                        : QStringLiteral("GNOME Calls");
}

} // namespace

PhoneTiming::PhoneTiming(CallSession& session, Notifier& notifier, Runner runner)
    : session_(session), notifier_(notifier), runner_(std::move(runner)) {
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
        events.Unrecognised = [this](PhoneSource source) { Unrecognised(source); };
        watcher_ = std::make_unique<PhoneWatcher>(std::move(events), runner_);
        watcher_->CountIncoming(phone.Incoming);
        watcher_->Begin();
        return;
    }
    watcher_->CountIncoming(phone.Incoming);
}

void PhoneTiming::Answered(PhoneSource source) {
    // A call in hand is the user's (or still offered): the watched calls going on are left
    // alone, and not timed later either.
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
    if (!timing_ || !session_.Running()) {
        return;
    }
    stopping_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{stopping_};
    session_.Stop(session_.TalliedPlan().Phone.Ask);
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

void PhoneTiming::Unrecognised(PhoneSource source) {
    if (!following_) {
        return;
    }
    Tell(unrecognisedNotice_, ServiceName(source) + QStringLiteral(" is not followed"),
         QStringLiteral("Its calls' states are numbered as Vok Timer does not know: its calls "
                        "are not timed by themselves."));
}

void PhoneTiming::Tell(std::uint32_t& id, const QString& summary, const QString& body) {
    notifier_.Notify(id, summary, body, [&id](std::uint32_t shown) { id = shown; });
}

} // namespace vok::ui
