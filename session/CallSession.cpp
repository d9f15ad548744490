// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/CallSession.h"

#include "core/BillingPeriod.h"
#include "core/CallLock.h"
#include "core/ChargeRules.h"
#include "core/Errors.h"
#include "core/LogByDay.h"
#include "core/LogFile.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"
#include "core/LogTally.h"
#include "core/NewPeriodOffer.h"
#include "session/Latin1Text.h"

#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace vok::ui {

CallSession::CallSession(Clock& clock, ErrorReport& report)
    : clock_(clock), report_(report), kept_(report, files_), state_(report, files_.StatePath()) {}

void CallSession::Watch(SessionObserver& observer) {
    observers_.push_back(&observer);
}

void CallSession::Unwatch(SessionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

template <class Event> void CallSession::Tell(Event event) {
    // By number: an observer may start or stop watching while it is told.
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        // One observer's failure is its own: the others are told all the same and the
        // operation runs to its end, so that nothing that shows the session is left behind it.
        try {
            event(*observers_[i]);
        } catch (...) {
            ObserverFailed();
        }
    }
}

void CallSession::ObserverFailed() {
    if (observerFailure_) {
        return;
    }
    observerFailure_ = MessageOfCurrentError();
    QTimer::singleShot(0, &reportLater_, [this] {
        const std::string message = std::exchange(observerFailure_, std::nullopt).value_or("");
        try {
            report_.ReportError(FromBytes(ErrorReportText(message)));
        } catch (...) {
            // Nothing is left to tell the user with.
        }
    });
}

void CallSession::Changed() {
    Tell([](SessionObserver& observer) { observer.SessionChanged(); });
}

ClockReading CallSession::ReadClocks() const {
    return {clock_.LocalNow(), clock_.BootClockMs()};
}

Plan CallSession::ReadPlanInEffect() const {
    return ReadPlanFile(files_.PlanPath());
}

const Tariff& CallSession::TariffOnShow() const {
    return call_ ? call_->Record.CallPlan : talliedPlan_;
}

bool CallSession::IsLow(std::int32_t voksLeft) const {
    return voksLeft < TariffOnShow().WarnBelow;
}

std::optional<CallStatus> CallSession::CurrentStatus() const {
    if (!counted_) {
        return std::nullopt;
    }
    std::optional<CallRecord> call;
    if (call_) {
        const CallRecord& started = call_->Record;
        call = CallRecord{};
        call->Start = started.Start;
        call->Rate = started.Rate;
        call->BootClockStartMs = started.BootClockStartMs;
        call->CallPlan = started.CallPlan;
        call->Source = started.Source;
        // Stopped, the call keeps the figures its entry was made with, as its record does.
        if (call_->StoppedAt) {
            call->State = CallState::Stopped;
            call->ElapsedMs = call_->StoppedAt->BootClockMs - started.BootClockStartMs;
        }
    }
    // A call keeps the plan of its Start; without a call, a plan that cannot be read leaves
    // nothing to count by.
    if (!call && !planFailure_.empty()) {
        return std::nullopt;
    }
    return StatusOf(voksLeft_, call, true, clock_.BootClockMs(), talliedPlan_);
}

void CallSession::Tally() {
    badLogLine_.reset();
    std::optional<TalliedLog> count;
    try {
        count = CountLogFile(
            files_.LogPath(), logHeader_, [this] { window_->WarnLogMissing(); }, hushed_);
    } catch (const PlanError& error) {
        PlanFailedWith(error);
        throw;
    } catch (const PlanFileError& error) {
        PlanFailedWith(error);
        throw;
    } catch (const LogLinePlace& place) {
        badLogLine_ = place.Line(); // for the call log window to show
        throw;
    }
    if (!count) {
        return;
    }
    counted_ = true;
    planFailure_.clear();
    talliedPlan_ = count->InEffect;
    voksLeft_ = count->VoksLeft;
    // An answered call is the log's from its first count on: counted once, not also as a call.
    if (call_ && call_->Answered) {
        call_.reset();
    }
    Tell([](SessionObserver& observer) { observer.LogTallied(); });
    Changed();
}

void CallSession::PlanFailedWith(const VokError& error) {
    // The figures of the last count were counted by another plan: what follows the session
    // says why it shows none.
    planFailure_ = ErrorReportText(error.Message());
    Tell([](SessionObserver& observer) { observer.PlanFailed(); });
    Changed();
}

void CallSession::StartAfresh() {
    hushed_ = false;
    Tell([](SessionObserver& observer) { observer.StartingAfresh(); });
    Tally();
}

bool CallSession::Start(CallSource source) {
    return StartCall(source, std::nullopt);
}

bool CallSession::StartAt(CallSource source, const ClockReading& answeredAt) {
    return StartCall(source, answeredAt);
}

bool CallSession::StartCall(CallSource source, const std::optional<ClockReading>& startedAt) {
    if (call_) {
        return false;
    }
    // A call whose count fails (a bad log line) is not timed: it would count from stale
    // figures and offer a wrong entry at Stop.
    StartAfresh();
    // Started from elsewhere while the count's box was open: that call is the one in hand.
    if (call_) {
        return false;
    }
    // One reading, after any box the count opened, gives the entry's day, date, start time
    // and band: a box left open past midnight must not give yesterday's date with today's
    // time.
    const ClockReading start = startedAt ? *startedAt : ReadClocks();
    call_ = SessionCall{StartedCall(source, start), std::nullopt, std::nullopt, false};
    // Kept before the first tick, so that a tick's failure cannot leave the call unkept.
    kept_.Begin(call_->Record);
    Tell([](SessionObserver& observer) { observer.CallStarted(); });
    Changed();
    return true;
}

CallRecord CallSession::StartedCall(CallSource source, const ClockReading& start) const {
    CallRecord record;
    record.Start = start.Local;
    record.Day = FormatDateTime("ddd", start.Local);
    record.Date = FormatDateTime("dd/mm/yy", start.Local);
    record.StartTime = FormatDateTime("hh:nn:ss", start.Local);
    // The call is charged by the plan that Start's count read, until its Stop.
    record.CallPlan = talliedPlan_;
    record.Rate = BandOfTimedCall(record.Day, start.Local.MsOfDay(), record.CallPlan);
    record.BootClockStartMs = start.BootClockMs;
    record.Source = source;
    return record;
}

CallUse CallSession::TickAt(std::int64_t nowMs) {
    if (!call_) {
        return {};
    }
    const CallRecord& record = call_->Record;
    const std::int64_t elapsedMs = nowMs - record.BootClockStartMs;
    const CallUse use = UseOfCall(record.Rate, elapsedMs, record.CallPlan);
    kept_.AtUnits(use.VoksUsed, elapsedMs);
    Tell([&use](SessionObserver& observer) { observer.CallTicked(use); });
    return use;
}

void CallSession::Stop(bool ask) {
    StopCall(ask, std::nullopt);
}

void CallSession::StopAt(bool ask, const ClockReading& endedAt) {
    StopCall(ask, endedAt);
}

void CallSession::StopCall(bool ask, const std::optional<ClockReading>& endedAt) {
    // Without a call there is nothing to offer; a Stop from another source while this one's
    // question is open leaves the call to this one.
    if (!call_ || stopping_) {
        return;
    }
    stopping_ = true;
    const auto done = qScopeGuard([this] { stopping_ = false; });
    if (!call_->StoppedAt) {
        call_->StoppedAt = endedAt ? *endedAt : ReadClocks();
        Tell([](SessionObserver& observer) { observer.CallStopped(); });
    }
    SessionCall& call = *call_;
    // The record holds the stopped reading, so a call ended while its entry is offered is
    // offered again with the same figures, and the status shows them, not a running call.
    kept_.Stop(call.StoppedAt->BootClockMs - call.Record.BootClockStartMs);
    if (!call.Entry) {
        call.Entry = window_->EntryShown(*call.StoppedAt);
    }
    if (!call.Answered) {
        if (!ask || window_->EntryWanted(*call.Entry)) {
            kept_.Log(files_.LogPath(), *call.Entry);
        }
        call.Answered = true;
    }
    // A failed append above keeps the record, so the call can still be logged.
    kept_.End();
    Tally();
    call_.reset();
    Changed();
    Tell([](SessionObserver& observer) { observer.CallEnded(); });
}

void CallSession::Hush() {
    hushed_ = true;
    Changed();
}

void CallSession::OfferEntry(const std::string& entry) {
    if (window_->EntryWanted(entry)) {
        AppendLogLine(files_.LogPath(), entry);
    }
}

void CallSession::ResetLog(const std::optional<CivilDate>& keepFrom) {
    // Never under a call in hand, which a source of calls may start while the question is
    // open: the call is counted from the log it started with, and the window shows its start.
    if (CallInHand()) {
        return;
    }
    const PeriodHistory history{files_.HistoryPath(), clock_.LocalNow().Date()};
    ResetLogFiles(
        files_.LogPath(), files_.OldLogPath(), logHeader_, [this] { window_->WarnOldLogMissing(); },
        history, keepFrom);
    StartAfresh();
}

void CallSession::OfferUnfinishedCall() {
    const std::string recordPath = files_.CallRecordPath();
    if (!NameExists(recordPath)) {
        return;
    }
    // Held through the offer, so that a second program started meanwhile cannot offer the
    // same call; held by another program, the call is live and is left alone.
    CallLock lock;
    try {
        if (!lock.TryAcquire(files_.CallLockPath())) {
            return;
        }
    } catch (const FileError& error) {
        throw VokError("The unfinished call in '" + recordPath + "' cannot be offered (" +
                       error.Message() + ")");
    }
    const auto done = qScopeGuard([&lock] { lock.Release(); });
    std::optional<CallRecord> record = ReadUnfinishedCall(recordPath);
    if (!record) {
        return;
    }
    // Appended before the program ended, the entry is logged: it is not offered again.
    if (CallEntryIsLogged(*record, files_.LogPath())) {
        RemoveCallRecord(recordPath);
        return;
    }
    OfferRecord(*record, recordPath);
}

void CallSession::OfferRecord(CallRecord& record, const std::string& recordPath) {
    Tell([](SessionObserver& observer) { observer.UnfinishedCallFound(); });
    std::string entry = record.Entry; // a record being logged, as it was answered
    if (record.State != CallState::Logging) {
        const CallUse use = UseOfCall(record.Rate, record.ElapsedMs, record.CallPlan);
        entry = TimedEntry(std::to_string(use.VoksUsed), record.Day, record.Date, record.StartTime,
                           use.Elapsed);
    }
    if (record.State == CallState::Running) {
        // The status shows the call's final figures while it is offered.
        record.State = CallState::Stopped;
        try {
            WriteCallRecord(recordPath, record);
        } catch (const VokError&) {
            // The offer matters more; the status then times the call on meanwhile.
        }
    }
    const bool logged = window_->UnfinishedEntryWanted(entry);
    if (logged) {
        // A failed append leaves the record, so that the next start offers the call again.
        LogCallEntry(recordPath, record, files_.LogPath(), entry);
    }
    RemoveCallRecord(recordPath);
    if (logged) {
        Tally();
    }
}

std::optional<CallRecord> CallSession::ReadUnfinishedCall(const std::string& recordPath) {
    try {
        return ReadCallRecord(recordPath);
    } catch (const ConversionError& error) {
        // Left where it is, it would be reported at every start and keep every later call
        // off the disk.
        const std::string aside = MoveBadCallRecordAside(recordPath);
        throw VokError(error.Message() + " and was moved to '" + aside + "'");
    }
}

std::optional<CivilDate> CallSession::NewPeriodDue() {
    const Plan& plan = talliedPlan_;
    // An offer still open waits for its answer: a call timed and logged meanwhile makes none
    // of its own.
    if (newPeriod_ || Running() || !plan.Period) {
        return std::nullopt;
    }
    const CivilDate today = clock_.LocalNow().Date();
    // The log is read by day only once a period, not at every count.
    if (periodLookedAt_ == PeriodContaining(*plan.Period, today).First) {
        return std::nullopt;
    }
    std::optional<PeriodBoundary> boundary;
    try {
        boundary = BoundaryOf(plan, ReadLogByDay(files_.LogPath(), today), today);
    } catch (const VokError&) {
        return std::nullopt; // the count reports what is wrong with the log; looked at again
    }
    periodLookedAt_ = boundary->First;
    if (!OffersNewPeriod(*boundary, state_.Read().NewPeriodAnswered)) {
        return std::nullopt;
    }
    newPeriod_ = NewPeriod{boundary->First, today};
    return boundary->First;
}

void CallSession::AnswerNewPeriod(bool reset) {
    if (!newPeriod_) {
        return;
    }
    const NewPeriod offer = *newPeriod_;
    newPeriod_.reset();
    if (reset && CallInHand()) {
        // A call started while the question was open: the offer is made again once it is
        // through.
        periodLookedAt_.reset();
        return;
    }
    if (reset && LogStillHoldsEntriesBefore(offer)) {
        ResetLog(offer.First);
    }
    // Either answer holds until the next boundary, also for the next run and for another
    // program in the folder.
    state_.Change([&offer](ProgramState& state) { state.NewPeriodAnswered = offer.First; });
}

bool CallSession::LogStillHoldsEntriesBefore(const NewPeriod& offer) const {
    // Another program in the folder may have split the log while the question was open: a
    // second split would put an empty period in the old log's place. Its No leaves the log as
    // it was, and this Yes still holds.
    const std::optional<PeriodBoundary> boundary =
        BoundaryOf(talliedPlan_, ReadLogByDay(files_.LogPath(), offer.Today), offer.Today);
    return boundary && boundary->EntriesBefore;
}

void CallSession::KeepBeforeEnding() {
    // An entry already answered needs no record; a call not timed has none.
    if (!call_ || call_->Answered) {
        return;
    }
    const std::int64_t atMs =
        call_->StoppedAt ? call_->StoppedAt->BootClockMs : clock_.BootClockMs();
    kept_.Refresh(atMs - call_->Record.BootClockStartMs, false);
}

} // namespace vok::ui
