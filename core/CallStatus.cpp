// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallStatus.h"

#include "core/CallLock.h"
#include "core/LogEntry.h"
#include "core/LogTally.h"

#include <string>

namespace vok {

std::int32_t VoksLeftNowOf(const CallStatus& status) {
    return status.Call ? status.Call->LeftNow.Voks : status.VoksLeft;
}

CallStatus StatusOf(std::int32_t voksLeft, const std::optional<CallRecord>& record,
                    bool recordIsLive, std::int64_t nowMs) {
    CallStatus status{voksLeft, std::nullopt};
    if (!record || !recordIsLive) {
        return status;
    }
    // Both readings are of the one monotonic clock and at most 18 digits: no overflow.
    const std::int64_t elapsedMs = nowMs - record->MonotonicStartMs;
    const CallUse use = UseOfCall(record->Rate, elapsedMs);
    status.Call = LiveCall{*record, elapsedMs, use, LeftAfterCall(voksLeft, use.VoksUsed)};
    return status;
}

CallStatus ReadCallStatus(std::int64_t nowMs) {
    bool hushed = false; // the status has no warning to silence
    const std::int32_t voksLeft = TallyExistingLog(std::string(DefaultLogFileName), hushed);
    const std::optional<CallRecord> record = ReadCallRecord(std::string(CallRecordFileName));
    const bool live = record && CallLockIsHeld(std::string(CallLockFileName));
    return StatusOf(voksLeft, record, live, nowMs);
}

} // namespace vok
