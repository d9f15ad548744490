// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CallLock.h"
#include "core/CallRecord.h"
#include "core/DataFiles.h"
#include "session/ErrorReport.h"

#include <cstdint>
#include <optional>

namespace vok::ui {

// The running call's record beside the log and the lock that marks it live, from Start until
// its entry is answered. A call that cannot be kept on disk is timed all the same; the error
// report says so once per call, never at every refresh.
class KeptCall {
public:
    KeptCall(ErrorReport& report, const DataFiles& files)
        : failure_(report), recordPath_(files.CallRecordPath()), lockPath_(files.CallLockPath()) {}

    // Takes the lock and writes the record as it stands at Start.
    void Begin(const CallRecord& record);
    // Writes the elapsed time when the units used have changed: one small write a minute.
    void AtUnits(std::int32_t units, std::int64_t elapsedMs);
    // Writes the elapsed time now. With mayReport false a failure is kept quiet: the program
    // is about to end and no box may hold it up.
    void Refresh(std::int64_t elapsedMs, bool mayReport = true);
    // Writes the call as stopped at the elapsed time: its entry is about to be offered.
    void Stop(std::int64_t elapsedMs);
    // Appends the call's entry to the log, the record on disk marked as being logged just
    // before (LogCallEntry): a failed append keeps the record, so that the call can still be
    // logged. Raises as AppendLogLine.
    void Log(const std::string& logPath, const std::string& entry);
    // Removes the record and lets go of the lock: the call's entry was answered. A record that
    // cannot be removed raises FileError and is kept, as is the lock.
    void End();
    bool Active() const { return record_.has_value(); }

private:
    void Write(bool mayReport);

    ReportedOnce failure_;
    const std::string recordPath_;
    const std::string lockPath_;
    CallLock lock_;
    std::optional<CallRecord> record_;
    std::int32_t units_ = 0;
    bool onDisk_ = false;
    bool written_ = false; // the file holds record_ as it is now
};

} // namespace vok::ui
