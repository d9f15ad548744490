// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogEntry.h"

namespace vok {

namespace {

// Shared start of both entry kinds: with units "5" and day "Mon", the line becomes "5  " followed
// by "   Mon   ", then the date, three spaces and the start.
std::string EntryStart(std::string_view units, std::string_view day, std::string_view date,
                       std::string_view start) {
    std::string line(units);
    // This only pads: units longer than three characters stay whole and push the later columns
    // right.
    if (line.size() < 3) {
        line.resize(3, ' ');
    }
    line.append("   ").append(day).append("   ").append(date).append("   ").append(start);
    return line;
}

} // namespace

bool HoldsControlByte(std::string_view text) {
    for (const char c : text) {
        // The cast keeps bytes of 128 and above, as in UTF-8 text, from being read as negative and
        // refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            return true;
        }
    }
    return false;
}

std::string TimedEntry(std::string_view units, std::string_view day, std::string_view date,
                       std::string_view start, std::string_view elapsed) {
    return EntryStart(units, day, date, start).append("   ").append(elapsed);
}

std::string ManualEntry(std::string_view units, std::string_view day, std::string_view date,
                        std::string_view start, std::string_view duration) {
    return EntryStart(units, day, date, start).append(10, ' ').append(duration);
}

} // namespace vok
