#pragma once

#include <string>
#include <string_view>

namespace vok {

// The first line of every new log.
inline constexpr std::string_view DefaultLogHeader = "Voks  Day    Date         Start     Duration";

// The log's name in the working folder.
inline constexpr std::string_view DefaultLogFileName = "voklog.txt";

// A call timed by the program: units (left-aligned in three columns), day, date, start time and
// elapsed time, three spaces apart.
std::string TimedEntry(std::string_view units, std::string_view day, std::string_view date,
                       std::string_view start, std::string_view elapsed);

// A call entered by hand: as a timed entry, but ten spaces before the duration in minutes.
std::string ManualEntry(std::string_view units, std::string_view day, std::string_view date,
                        std::string_view start, std::string_view duration);

} // namespace vok
