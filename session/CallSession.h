// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallFigures.h"
#include "core/CallRecord.h"
#include "core/CallSource.h"
#include "core/CallStatus.h"
#include "core/DataFiles.h"
#include "core/DateTime.h"
#include "core/LogEntry.h"
#include "core/Plan.h"
#include "session/Clock.h"
#include "session/ErrorReport.h"
#include "session/KeptCall.h"
#include "session/KeptState.h"
#include "session/SessionObserver.h"

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vok {
class VokError;
} // namespace vok

namespace vok::ui {

// Both clocks read at one moment.
struct ClockReading {
    DateTime Local;
    std::int64_t BootClockMs = 0;
};

// What the session's operations need from the window that shows it on their way: the
// warnings and questions (the boxes are the window's), and a stopped call's entry as shown.
class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    // A count found no log and is about to create one.
    virtual void WarnLogMissing() = 0;
    // A reset of the log found no old log to replace.
    virtual void WarnOldLogMissing() = 0;
    // Shows the stopped call's final figures and gives its entry as shown: a start time the
    // user edited goes into the log as shown.
    virtual std::string EntryShown(const ClockReading& stoppedAt) = 0;
    // Whether the user wants the entry (a stopped call's, or one entered by hand) in the log.
    virtual bool EntryWanted(const std::string& entry) = 0;
    // The same for the entry of a call that an earlier run left unfinished.
    virtual bool UnfinishedEntryWanted(const std::string& entry) = 0;

protected:
    SessionWindow() = default;
    SessionWindow(const SessionWindow&) = default;
    SessionWindow& operator=(const SessionWindow&) = default;
};

// A call in hand: timed since its Start, or stopped with its entry on offer.
struct SessionCall {
    // What its record keeps: the start, its texts as shown, the band, the boot clock's reading
    // and the plan, all fixed at Start.
    CallRecord Record;
    std::optional<ClockReading> StoppedAt;
    // Each stage of Stop is kept once done, so that a Stop repeated after a failure offers the
    // same call with the same figures.
    std::optional<std::string> Entry;
    bool Answered = false;
};

// The session under the windows: what the program knows, from the last count of the log to
// the call in hand and the offers of the moment. The windows show it and call its operations;
// so do the panel's menu and any other source of Start and Stop. Operations report by
// raising VokError; the questions on their way go to the SessionWindow.
class CallSession {
public:
    // Failures the session carries on past go to report.
    CallSession(Clock& clock, ErrorReport& report);
    CallSession(const CallSession&) = delete;
    CallSession& operator=(const CallSession&) = delete;

    // The window that shows the session; set before the first operation.
    void ShowIn(SessionWindow& window) { window_ = &window; }
    void Watch(SessionObserver& observer);
    void Unwatch(SessionObserver& observer);

    // The data folder's files: the working folder's, where the program runs.
    const DataFiles& Files() const { return files_; }
    const std::string& LogHeader() const { return logHeader_; }
    // The plan beside the log, read now: never kept between reads, as the log's count is not.
    Plan ReadPlanInEffect() const;
    // The clocks the session reads.
    vok::ui::Clock& Clocks() const { return clock_; }
    // The program's notes in the data folder, which outlast a run.
    KeptState& State() { return state_; }

    // The last count of the log: the units it left, the plan it counted by; why the last count
    // had no plan (the error's text; empty when it had one) and the log's line it stopped at,
    // from 1.
    std::int32_t VoksLeft() const { return voksLeft_; }
    const Plan& TalliedPlan() const { return talliedPlan_; }
    const std::string& PlanFailure() const { return planFailure_; }
    const std::optional<std::int64_t>& BadLogLine() const { return badLogLine_; }
    bool Hushed() const { return hushed_; }

    // The call in hand, running or stopped; null without one.
    const SessionCall* Call() const { return call_ ? &*call_ : nullptr; }
    // Whether a call is being timed (not yet stopped).
    bool Running() const { return call_ && !call_->StoppedAt; }
    bool CallInHand() const { return call_.has_value(); }
    // The tariff the figures on show are counted by: the call's while one is in hand, from its
    // Start until it is through, else the last count's.
    const Tariff& TariffOnShow() const;
    // Whether so few units are left that the window warns.
    bool IsLow(std::int32_t voksLeft) const;
    // The status line's figures for this moment: the units the log leaves and the call in
    // hand; none before the first count, nor without a call once a count found no plan.
    std::optional<CallStatus> CurrentStatus() const;

    // Counts the log.
    void Tally();
    // Unhushes the warning and counts the log afresh (Reset).
    void StartAfresh();
    // Starts timing a call now for source, counted by the plan this count reads; a call
    // already in hand is left alone (false), so a call started by hand stays the user's. Where
    // any source of calls starts one.
    bool Start(CallSource source = CallSource::Hand);
    // As Start, for a call that began at answeredAt, an earlier reading: its band, date, start
    // time and boot-clock start are those of that moment (a watched call answered while the
    // entry of another was on offer).
    bool StartAt(CallSource source, const ClockReading& answeredAt);
    // The call's figures at the boot clock's reading nowMs, kept on disk when its units
    // changed.
    CallUse TickAt(std::int64_t nowMs);
    // Stops the call in hand and offers its entry, asking the window unless ask is false
    // (then it is logged as if Yes were answered); then counts the log. Carries on from the
    // last stage done when called again after a failure. Where any source of calls stops one.
    void Stop(bool ask = true);
    // As Stop, for a call that ended at endedAt, an earlier reading.
    void StopAt(bool ask, const ClockReading& endedAt);
    void Hush();
    // Offers an entry made by hand for the log and appends it when wanted (no call record).
    void OfferEntry(const std::string& entry);
    // Resets the log (entries dated from keepFrom on stay), then starts afresh; not while a
    // call is in hand.
    void ResetLog(const std::optional<CivilDate>& keepFrom);
    // Offers an earlier run's unfinished call for the log, once.
    void OfferUnfinishedCall();
    // The first day of a new period to offer a reset for, once per period boundary, until
    // the offer is answered (kept in the state file); never while a call is timed, nor while
    // an offer waits for its answer.
    std::optional<CivilDate> NewPeriodDue();
    // The answer to the offer NewPeriodDue made: a Yes resets the log, keeping the new
    // period's entries, unless another program has split it meanwhile; with a call in hand
    // by then, the offer is made again once the call is through.
    void AnswerNewPeriod(bool reset);
    // The program is about to end: a call in hand is kept on disk as it stands.
    void KeepBeforeEnding();
    // Tells the observers to look again: what the windows show of the session changed.
    void Changed();

private:
    struct NewPeriod {
        CivilDate First;
        CivilDate Today;
    };

    ClockReading ReadClocks() const;
    void PlanFailedWith(const VokError& error);
    bool StartCall(CallSource source, const std::optional<ClockReading>& startedAt);
    CallRecord StartedCall(CallSource source, const ClockReading& start) const;
    void StopCall(bool ask, const std::optional<ClockReading>& endedAt);
    // The record an ended program left; one that cannot be read is moved aside and reported.
    static std::optional<CallRecord> ReadUnfinishedCall(const std::string& recordPath);
    void OfferRecord(CallRecord& record, const std::string& recordPath);
    bool LogStillHoldsEntriesBefore(const NewPeriod& offer) const;
    template <class Event> void Tell(Event event);
    // Inside a catch block: an observer failed. Reported once the operation is through, once
    // for however many events it failed at meanwhile.
    void ObserverFailed();

    Clock& clock_;
    ErrorReport& report_;
    SessionWindow* window_ = nullptr;
    std::vector<SessionObserver*> observers_;
    DataFiles files_;
    std::string logHeader_{DefaultLogHeader};
    bool counted_ = false; // whether a count has succeeded: before one, no status to show
    std::int32_t voksLeft_ = 0;
    Plan talliedPlan_;
    std::string planFailure_;
    std::optional<std::int64_t> badLogLine_;
    bool hushed_ = false;
    std::optional<SessionCall> call_;
    bool stopping_ = false; // a Stop is under way, asking on its way
    std::optional<NewPeriod> newPeriod_;
    // The first day of the period the offer of a new period last looked at.
    std::optional<CivilDate> periodLookedAt_;
    KeptCall kept_;
    KeptState state_;
    // The first observer failure not yet reported, and what reports it from the event loop.
    std::optional<std::string> observerFailure_;
    QObject reportLater_;
};

} // namespace vok::ui
