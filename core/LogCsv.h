// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DataFiles.h"
#include "core/DateTime.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// The export's first row. Rows end with CR LF; a field holding a comma, a quote or a line
// break is quoted, its quotes doubled. The text is UTF-8.
inline constexpr std::string_view CsvHeaderRow = "date,start,kind,seconds,units,line,file\r\n";

// A file whose counted lines become rows: where to read it, and the name its rows give it.
struct CsvSource {
    std::string Path;
    std::string Name;
    friend bool operator==(const CsvSource&, const CsvSource&) = default;
};

// The data folder's log (the working folder's unless told), and with history every period kept
// before it, oldest first: the old log first of all when no history file holds it, then the
// history files. The names are as in the folder ("voklog.txt",
// "history/voklog-2026-12-31.txt"). Raises FileError when the history folder cannot be read.
std::vector<CsvSource> LogCsvSources(bool withHistory, const DataFiles& files = DataFiles{});

// A field as the CSV holds it: text that is not UTF-8 is taken as the log's Latin-1 bytes, and
// quoted when it must be.
std::string CsvField(std::string_view text);

// Writes the header row and a row for each counted line of every source, in order, in pieces
// to out. Every source is tallied before the first piece, so a line that does not count or a
// file that cannot be read raises (as the tally does) before anything is written. The rows:
// the date (ISO 8601, empty when the line is undated), the start (ISO 8601 local date and
// time, empty when unknown), "timed", "entered" or "undated", a timed call's seconds or an
// entered call's minutes times 60 (empty when undated), the units, the line's number and the
// source's name. A year below 100 falls in today's century.
void WriteLogCsv(const std::vector<CsvSource>& sources, const CivilDate& today,
                 const std::function<void(std::string_view)>& out);

// Writes the CSV to a file that is whole or not at all (see ReplaceFileContents).
void WriteLogCsvFile(const std::string& path, const std::vector<CsvSource>& sources,
                     const CivilDate& today);

} // namespace vok
