// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/LogTally.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// What a line that counts turns out to be: a call the program timed (its elapsed time as
// "hh:nn:ss"), a call entered by hand (its minutes), or something with no readable date and
// length, such as a credit ("-30 refund") or a line the user wrote.
enum class EntryKind { Timed, Entered, Undated };

// A line that counts toward the tally, with what its text says of the call.
struct CountedLine {
    std::int64_t Number = 0; // in its file, from 1
    std::int32_t Units = 0;
    EntryKind Kind = EntryKind::Undated;
    CivilDate Date;                      // timed and entered lines only
    std::optional<std::int64_t> StartMs; // the start's time of day, when it reads
    std::int64_t LengthMs = 0;           // the elapsed time, or the minutes entered

    friend bool operator==(const CountedLine&, const CountedLine&) = default;
};

// Reads the rest of a counted line: the day (which may be empty), date, start and duration
// after the units, as entries are written, three or more spaces apart. A year below 100 falls
// in today's century, as a date typed in.
CountedLine ReadCountedLine(std::string_view line, std::int64_t number, std::int32_t units,
                            const CivilDate& today);

// Reads the log at path as the tally does (raising as TallyExistingLog, but hushing nothing),
// passing every counted line on to onCounted(const CountedLine&). Returns the tally.
template <class OnCounted>
LogTally ReadCountedLines(const std::string& path, const CivilDate& today, OnCounted&& onCounted) {
    LogTally tally;
    TallyFileLines(path, tally,
                   [&today, &onCounted](std::string_view line, std::int64_t number,
                                        std::optional<std::int32_t> units) {
                       if (units) {
                           onCounted(ReadCountedLine(line, number, *units, today));
                       }
                   });
    return tally;
}

// A log read line by line: its counted lines in the file's order, and the tally's sum, which
// is always the sum of their units.
struct LogByDay {
    std::vector<CountedLine> Lines;
    std::int64_t Sum = 0;
};

LogByDay ReadLogByDay(const std::string& path, const CivilDate& today);

// The calls of one day, by their start's date.
struct DayUse {
    CivilDate Date;
    std::int64_t Units = 0;
    std::int64_t Calls = 0;
    std::int64_t LengthMs = 0;

    friend bool operator==(const DayUse&, const DayUse&) = default;
};

// The counted lines added up by day: the days that have calls, earliest first, and the units of
// the undated lines beside them.
struct UseByDay {
    std::vector<DayUse> Days;
    std::int64_t UndatedUnits = 0;
    std::int64_t UndatedLines = 0;
};

UseByDay SumByDay(const std::vector<CountedLine>& lines);

// The same sums gathered line by line, as the lines are read.
class DaySums {
public:
    void Add(const CountedLine& line);
    // The sums so far, once: the gatherer is then empty.
    UseByDay Take();

private:
    std::map<std::int64_t, DayUse> days_; // by day number, so earliest first
    UseByDay use_;
};

// A log's use by day read straight from its file, with the tally's sum: what SumByDay gives of
// ReadLogByDay, without holding a line of the log (a large log's lines would take megabytes,
// fresh pages at every read).
struct LogDays {
    UseByDay Use;
    std::int64_t Sum = 0;
};

LogDays SumLogByDay(const std::string& path, const CivilDate& today);

// The log read by day for the pace, as the Period window and the pace notice read it after a
// count: its days and sum, or none where it cannot be read, and then the error's message (the
// main window reports the log's faults).
struct PaceDays {
    std::optional<LogDays> Log;
    std::string Failure;
};

PaceDays ReadPaceDays(const std::string& logPath, const CivilDate& today);

} // namespace vok
