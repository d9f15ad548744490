// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallStatus.h"

#include "core/CallLock.h"
#include "core/LogEntry.h"
#include "core/LogTally.h"
#include "core/Plan.h"

#include <exception>
#include <string>

namespace vok {

std::int32_t VoksLeftNowOf(const CallStatus& status) {
    return status.Call ? status.Call->LeftNow.Voks : status.VoksLeft;
}

std::string HoursMinutesLeftNowOf(const CallStatus& status) {
    return status.Call ? status.Call->LeftNow.HoursMinutes
                       : UnitsAsHoursMinutes(status.VoksLeft, status.CountedBy);
}

CallStatus StatusOf(std::int32_t voksLeft, const std::optional<CallRecord>& record,
                    bool recordIsLive, std::int64_t nowMs, const Tariff& inEffect) {
    CallStatus status;
    status.VoksLeft = voksLeft;
    status.CountedBy = inEffect;
    if (!record || !recordIsLive) {
        return status;
    }
    status.CountedBy = record->CallPlan;
    // Both readings are of the one boot-time clock and at most 18 digits: no overflow.
    const std::int64_t elapsedMs =
        record->State == CallState::Running ? nowMs - record->BootClockStartMs : record->ElapsedMs;
    // Charged by the plan in effect at its Start, as its program charges it.
    const Tariff& plan = record->CallPlan;
    const CallUse use = UseOfCall(record->Rate, elapsedMs, plan);
    status.Call = LiveCall{*record, elapsedMs, use, LeftAfterCall(voksLeft, use.VoksUsed, plan)};
    return status;
}

namespace {

// A program changes the record at most once a minute while timing, and a few times in a row
// as a call ends: a record that keeps changing is taken as last read.
constexpr int MostReads = 20;

// The data folder's plan, read first as every count reads it, or why it cannot be.
struct PlanRead {
    Tariff Now; // the status needs no switch
    std::exception_ptr Failure;
};

PlanRead ReadPlanOf(const DataFiles& files) {
    PlanRead plan;
    try {
        plan.Now = ReadPlanFile(files.PlanPath());
    } catch (const VokError&) {
        plan.Failure = std::current_exception();
    }
    return plan;
}

} // namespace

CallStatus ReadCallStatus(std::int64_t nowMs, const DataFiles& files) {
    const std::string logPath = files.LogPath();
    const std::string recordPath = files.CallRecordPath();
    // A live call's figures are all by its own plan; the plan read now counts only without one.
    const PlanRead plan = ReadPlanOf(files);
    bool hushed = false; // the status has no warning to silence
    for (int read = 1;; ++read) {
        // The lock is let go only after the record is removed: a record there before and
        // after the look was live at the look if its lock was held.
        const std::optional<std::string> before = ReadCallRecordBytes(recordPath);
        if (!before && plan.Failure) {
            std::rethrow_exception(plan.Failure);
        }
        const bool held = before && CallLockIsHeld(files.CallLockPath());
        const LogSum log = SumExistingLog(logPath, hushed);
        const std::optional<std::string> after = ReadCallRecordBytes(recordPath);
        if (before != after && read < MostReads) {
            continue;
        }
        std::optional<CallRecord> record;
        if (after) {
            record = ParseCallRecord(*after, recordPath);
        }
        if (record && CallEntryIsLogged(*record, logPath, log.BytesRead)) {
            record.reset(); // counted in the log already
        }
        const bool live = record && held && before == after;
        if (!live && plan.Failure) {
            std::rethrow_exception(plan.Failure);
        }
        const Tariff& countedBy = live ? record->CallPlan : plan.Now;
        return StatusOf(VoksLeftOf(log.Sum, countedBy.Allowance), record, live, nowMs, countedBy);
    }
}

} // namespace vok
