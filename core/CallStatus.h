// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallFigures.h"
#include "core/CallRecord.h"
#include "core/DataFiles.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vok {

// A call that a program in the folder is timing now, with the figures its window shows; or
// one stopped, its entry offered and not yet in the log, with its final figures. Its record
// says who started the timing (Record.Source).
struct LiveCall {
    CallRecord Record;
    std::int64_t ElapsedMs = 0;
    CallUse Use;
    VoksLeftNow LeftNow;

    bool Stopped() const { return Record.State != CallState::Running; }
};

// What the status line reports: the units the log leaves (at the start of a running call, as
// the call is not logged yet), the running call, if any, and the plan they are all counted
// by: the call's own, the plan in effect at its Start, while there is a call.
struct CallStatus {
    std::int32_t VoksLeft = 0;
    std::optional<LiveCall> Call;
    Tariff CountedBy;
};

// The units left now: those the log leaves, less the running call's.
std::int32_t VoksLeftNowOf(const CallStatus& status);
// The same as the off-peak time they buy, "h:mm".
std::string HoursMinutesLeftNowOf(const CallStatus& status);

// The status from what was read: a record counts only while its lock is held; one without is
// a call that ended with its program. A running call's elapsed time runs to nowMs, a reading
// of the boot-time clock; a stopped one's is the record's own. The record must not be of a
// call already counted in voksLeft. inEffect is the plan the log was counted by without a
// call; with one, voksLeft must be counted by the call's own plan, which then counts
// everything.
CallStatus StatusOf(std::int32_t voksLeft, const std::optional<CallRecord>& record,
                    bool recordIsLive, std::int64_t nowMs, const Tariff& inEffect = Tariff{});

// Reads the plan, the log, the call record and its lock of the data folder (the working folder,
// where the program runs, unless told). Creates, changes and locks nothing. A record that changed
// while the log was read is read again, so that a call is counted once: in the log once its entry
// is among the bytes tallied, else as the record says. The log is counted by a live call's plan,
// else by the plan read now. A bad plan (when no live call has a plan of its own), a log that is
// missing or cannot be tallied, and a record that cannot be read, raise the error the program would
// report.
CallStatus ReadCallStatus(std::int64_t nowMs, const DataFiles& files = DataFiles{});

} // namespace vok
