// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/CallSource.h"
#include "core/DateTime.h"
#include "core/Plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Where a kept call is on its way to the log.
enum class CallState {
    Running, // being timed: its elapsed time runs on from its start
    Stopped, // stopped, its entry offered: the elapsed time is final
    Logging, // its entry is being appended to the log at EntryOffset
};

// The call being timed, kept on disk beside the log so that a crash, a logout or a kill cannot
// lose it: what Stop needs to build the timed entry, and the elapsed time reached so far.
//
// The file is one line of tab-separated fields, ending in CR LF: "VokTimer call 2", the start
// as "yyyy-mm-ddThh:nn:ss", the day, date and start time texts as the main window shows them,
// the band ("Evening" or "Daytime"), the boot-time clock's reading at the start in
// milliseconds, and the elapsed milliseconds at the last refresh; then named fields
// "name=value": "state=running", "state=stopped" or "state=logging", and while logging
// "logSize=" the offset in bytes at which the entry begins in the log (the log's size before the
// append, unless the log's text ended at a byte 26 or without a line break) and "entry=" the
// line appended; and
// when the call is charged by a plan of the user's own, "plan=" that plan as one line
// (PlanLineText); when the phone stack started its timing, "source=modem" or "source=calls".
// A reader skips a name it does not know: a record without "source=" is a call timed by hand. A
// record of the first format ("VokTimer call 1", the eight fields alone) is a running call.
struct CallRecord {
    DateTime Start;
    std::string Day;
    std::string Date;
    std::string StartTime;
    Band Rate = Band::Daytime;
    std::int64_t BootClockStartMs = 0;
    std::int64_t ElapsedMs = 0;
    CallState State = CallState::Running;
    // While Logging: where the entry begins in the log, and the entry.
    std::int64_t EntryOffset = 0;
    std::string Entry{};
    // The tariff in effect at the Start, by which the call is charged to its end.
    Tariff CallPlan{};
    // Who started the timing.
    CallSource Source = CallSource::Hand;

    friend bool operator==(const CallRecord&, const CallRecord&) = default;
};

// The record's line. A text field holding a control character (tabs and line breaks included)
// cannot be kept and raises ConversionError.
std::string CallRecordText(const CallRecord& record);

// Reads a record's bytes; anything but one well-formed line, or figures the program cannot
// work with, raises "'<name>' is not a valid call record".
CallRecord ParseCallRecord(std::string_view text, std::string_view name);

// Writes the record so that a crash leaves the old one or the new one, never part of either.
// Raises FileError.
void WriteCallRecord(const std::string& path, const CallRecord& record);

// The record's bytes at path; nullopt when there is none, also when it went between a look
// and the read. Raises FileError (a dangling link in its place: "File not found").
std::optional<std::string> ReadCallRecordBytes(const std::string& path);

// The record at path; nullopt when there is none. Raises FileError or ConversionError.
std::optional<CallRecord> ReadCallRecord(const std::string& path);

// Removes the record; none there is not an error. Raises FileError.
void RemoveCallRecord(const std::string& path);

// Moves a record that cannot be read out of the way, to "<path>.bad", or "<path>.bad.1" and
// on when that name is taken: an earlier one is never written over. Returns the new name.
// Raises FileError.
std::string MoveBadCallRecordAside(const std::string& path);

// Marks the record as being logged with entry at entryOffset of the log, just before the entry
// is appended there; a record that cannot be marked is removed instead, so that a crash after
// the append can never leave it to be logged again. True when the record is still on disk.
// Raises FileError when the record can be neither marked nor removed; the entry must not be
// appended then.
bool MarkCallBeingLogged(const std::string& recordPath, CallRecord& record,
                         std::int64_t entryOffset, const std::string& entry);

// Appends the entry of a call whose record is on disk (AppendLogLine), marking the record at
// the entry's place just before (MarkCallBeingLogged). When the append fails, a record removed
// for want of its mark is written again as stopped, where the next start offers it; quietly,
// as the append's error is the one to report. True when the record is still on disk after the
// append. Raises as AppendLogLine and MarkCallBeingLogged.
bool LogCallEntry(const std::string& recordPath, CallRecord& record, const std::string& logPath,
                  const std::string& entry);

// Whether a record being logged has its entry in the log at the offset it names, among the
// first bytesSeen bytes of it (an append read in full by whoever read that many). Raises
// FileError when the log cannot be read.
bool CallEntryIsLogged(const CallRecord& record, const std::string& logPath,
                       std::int64_t bytesSeen = INT64_MAX);

} // namespace vok
