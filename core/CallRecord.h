// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Band.h"
#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The call being timed, kept on disk beside the log so that a crash, a logout or a kill cannot
// lose it: what Stop needs to build the timed entry, and the elapsed time reached so far.
//
// The file is one line of eight fields separated by tabs, ending in CR LF:
//   "VokTimer call 1", the start as "yyyy-mm-ddThh:nn:ss", the day, date and start time texts
//   as the main window shows them, the band ("Evening" or "Daytime"), the monotonic clock's
//   reading at the start in milliseconds, and the elapsed milliseconds at the last refresh.
struct CallRecord {
    DateTime Start;
    std::string Day;
    std::string Date;
    std::string StartTime;
    Band Rate = Band::Daytime;
    std::int64_t MonotonicStartMs = 0;
    std::int64_t ElapsedMs = 0;

    friend bool operator==(const CallRecord&, const CallRecord&) = default;
};

inline constexpr std::string_view CallRecordFileName = "voklog.call";

// The record's line. A text field holding a control character (tabs and line breaks included)
// cannot be kept and raises ConversionError.
std::string CallRecordText(const CallRecord& record);

// Reads a record's bytes; anything but one well-formed line raises
// "'<name>' is not a valid call record".
CallRecord ParseCallRecord(std::string_view text, std::string_view name);

// The start as "yyyy-mm-ddThh:nn:ss", as the record and the status line write it.
std::string IsoDateTimeText(const DateTime& moment);

// Writes the record so that a crash leaves the old one or the new one, never part of either.
// Raises FileError.
void WriteCallRecord(const std::string& path, const CallRecord& record);

// The record at path; nullopt when there is none. Raises FileError or ConversionError.
std::optional<CallRecord> ReadCallRecord(const std::string& path);

// Removes the record; none there is not an error. Raises FileError.
void RemoveCallRecord(const std::string& path);

} // namespace vok
