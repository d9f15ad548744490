// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vok {

// The first line of every new log.
inline constexpr std::string_view DefaultLogHeader = "Voks  Day    Date         Start     Duration";

// Whether a text holds a control byte (0 to 31, or 127): in a log line a CR or LF would split
// it and byte 26 would end the log's text, hiding every later line from the tally.
bool HoldsControlByte(std::string_view text);

// A call timed by the program: units (left-aligned in three columns), day, date, start time and
// elapsed time, three spaces apart.
std::string TimedEntry(std::string_view units, std::string_view day, std::string_view date,
                       std::string_view start, std::string_view elapsed);

// A call entered by hand: as a timed entry, but ten spaces before the duration in minutes.
std::string ManualEntry(std::string_view units, std::string_view day, std::string_view date,
                        std::string_view start, std::string_view duration);

} // namespace vok
