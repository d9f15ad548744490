// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/KeptCall.h"

#include "core/Errors.h"
#include "core/LogFile.h"

#include <filesystem>

namespace vok::ui {

namespace {

// Ends every failure message, so the report also says that the timing goes on.
const std::string NotKept = ": this call is timed but not kept on disk";

} // namespace

// Resets everything for a new call. When the lock cannot be taken or a record is already there,
// record_ stays empty, so AtUnits, Refresh and Stop then do nothing and Log appends the entry
// straight to the log.
void KeptCall::Begin(const CallRecord& record) {
    record_.reset();
    onDisk_ = written_ = false;
    failure_.Rearm(); // each call's first failure is told
    units_ = 0;
    try {
        // False means the lock is held elsewhere. A FileError from taking it is reported as a
        // write failure.
        if (!lock_.TryAcquire(lockPath_)) {
            failure_.Report("Another Vok Timer is timing a call in this folder" + NotKept);
            return;
        }
    } catch (const FileError& error) {
        failure_.Report("The call record '" + recordPath_ + "' cannot be written (" +
                        error.Message() + ")" + NotKept);
        return;
    }
    // An earlier call not yet logged is never written over.
    std::error_code unknown;
    // The error_code form keeps a failed check from raising: it counts as no file. The lock is let
    // go because this call writes no record.
    if (std::filesystem::is_regular_file(recordPath_, unknown)) {
        lock_.Release();
        failure_.Report("'" + recordPath_ + "' holds an earlier call not yet logged" + NotKept);
        return;
    }
    record_ = record;
    // A failed first write leaves record_ set with written_ false, so the next Refresh or Stop
    // tries again.
    Write(true);
}

// units_ is 0 from Begin, so the first change of units writes. Repeated ticks within the same
// units write nothing.
void KeptCall::AtUnits(std::int32_t units, std::int64_t elapsedMs) {
    if (!record_ || units == units_) {
        return;
    }
    units_ = units;
    Refresh(elapsedMs);
}

// Skips the write only when the file already holds this elapsed time.
void KeptCall::Refresh(std::int64_t elapsedMs, bool mayReport) {
    if (!record_ || (written_ && record_->ElapsedMs == elapsedMs)) {
        return;
    }
    record_->ElapsedMs = elapsedMs;
    written_ = false;
    Write(mayReport);
}

// A Stop repeated with the same elapsed time, already written as stopped, writes nothing.
void KeptCall::Stop(std::int64_t elapsedMs) {
    if (!record_ ||
        (written_ && record_->State == CallState::Stopped && record_->ElapsedMs == elapsedMs)) {
        return;
    }
    record_->State = CallState::Stopped;
    record_->ElapsedMs = elapsedMs;
    written_ = false;
    Write(true);
}

void KeptCall::Log(const std::string& logPath, const std::string& entry) {
    if (!record_ || !onDisk_) {
        AppendLogLine(logPath, entry);
        return;
    }
    // Marked, stopped again or gone, the file no longer holds record_ as it was.
    written_ = false;
    // LogCallEntry reports whether the record is still on disk. After it, written_ follows that
    // result.
    onDisk_ = LogCallEntry(recordPath_, *record_, logPath, entry);
    written_ = onDisk_;
}

void KeptCall::Write(bool mayReport) {
    try {
        WriteCallRecord(recordPath_, *record_);
        onDisk_ = written_ = true;
    } catch (const VokError& error) {
        if (mayReport) {
            failure_.Report("The call record '" + recordPath_ + "' cannot be written (" +
                            error.Message() + ")" + NotKept);
        }
    }
}

// When RemoveCallRecord raises, the lock, record_ and the flags stay as they are, so End can be
// called again.
void KeptCall::End() {
    if (onDisk_) {
        RemoveCallRecord(recordPath_);
    }
    lock_.Release();
    record_.reset();
    onDisk_ = written_ = false;
}

} // namespace vok::ui
