// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogByDay.h"

#include "core/CheckedArithmetic.h"
#include "core/DateTimeReading.h"
#include "core/Errors.h"
#include "core/IntegerText.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace vok {

namespace {

// The fields after the first word: runs of three or more spaces part them, as entries are
// written; fewer spaces stay inside a field. An entry has three (no day) or four.
struct EntryFields {
    // An entry has at most four fields, so a fifth marks the line as too many and no more are
    // gathered.
    static constexpr std::size_t Most = 4;
    std::array<std::string_view, Most> Items;
    std::size_t Count = 0;
    bool TooMany = false;
};

std::string_view WithoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

EntryFields SplitEntryFields(std::string_view rest) {
    EntryFields fields;
    // The rest begins with the space after the first word. Skipping leading spaces keeps that
    // space from making an empty first field.
    std::size_t at = rest.find_first_not_of(' ');
    while (at != std::string_view::npos) {
        const std::size_t gap = rest.find("   ", at);
        const std::string_view field =
            WithoutTrailingSpaces(rest.substr(at, gap == std::string_view::npos ? gap : gap - at));
        // A fifth field stops the split. ReadCountedLine then leaves the line Undated.
        if (fields.Count == EntryFields::Most) {
            fields.TooMany = true;
            break;
        }
        fields.Items[fields.Count++] = field;
        // The next field starts after the whole run of spaces: in "a     b", five spaces still
        // give the two fields "a" and "b".
        at = gap == std::string_view::npos ? gap : rest.find_first_not_of(' ', gap);
    }
    return fields;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// There is no check here: callers test both characters with IsDigit first.
int TwoDigitsAt(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// "dd/mm/yy" as the program writes it, read directly; anything else as a date typed in.
std::optional<CivilDate> ReadEntryDate(std::string_view text, const CivilDate& today) {
    const LocaleSettings& locale = TheLocaleSettings();
    // This direct path applies only while the order is day, month, year. Any other shape goes to
    // TryReadDate.
    if (text.size() == 8 && locale.Order == DateOrder::DayMonthYear && IsDigit(text[0]) &&
        IsDigit(text[1]) && text[2] == locale.DateSeparator && IsDigit(text[3]) &&
        IsDigit(text[4]) && text[5] == locale.DateSeparator && IsDigit(text[6]) &&
        IsDigit(text[7])) {
        // The two-digit year goes into today's century: with today's year 2026, "15/03/99" becomes
        // 2099. Any day 01-99 and month 01-99 get this far, and IsRealDate then rejects
        // "31/02/26".
        const CivilDate date{today.Year / 100 * 100 + TwoDigitsAt(text, 6), TwoDigitsAt(text, 3),
                             TwoDigitsAt(text, 0)};
        if (!IsRealDate(date.Year, date.Month, date.Day)) {
            return std::nullopt;
        }
        return date;
    }
    return TryReadDate(text, today);
}

// "hh:nn:ss" read directly; anything else as a time typed in.
std::optional<std::int64_t> ReadEntryStart(std::string_view text) {
    const char separator = TheLocaleSettings().TimeSeparator;
    if (text.size() == 8 && IsDigit(text[0]) && IsDigit(text[1]) && text[2] == separator &&
        IsDigit(text[3]) && IsDigit(text[4]) && text[5] == separator && IsDigit(text[6]) &&
        IsDigit(text[7])) {
        const int hours = TwoDigitsAt(text, 0);
        const int minutes = TwoDigitsAt(text, 3);
        const int seconds = TwoDigitsAt(text, 6);
        // A well-formed but impossible time such as "24:00:00" gives no start instead of falling
        // through to TryReadTime.
        if (hours > 23 || minutes > 59 || seconds > 59) {
            return std::nullopt;
        }
        return hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond;
    }
    return TryReadTime(text);
}

// A timed call's elapsed time: hours (more than 23 for a long call), minutes and seconds.
std::optional<std::int64_t> ReadElapsed(std::string_view text) {
    const char separator = TheLocaleSettings().TimeSeparator;
    const std::size_t hoursEnd = text.find(separator);
    static constexpr std::size_t MostHourDigits = 9; // far past any call, and no overflow
    // With no separator, find gives npos, which is above MostHourDigits, so the text fails.
    // Otherwise the text must be exactly hours, separator, two digits, separator, two digits:
    // "125:03:07" has hoursEnd 3 and size 9.
    if (hoursEnd == 0 || hoursEnd > MostHourDigits || text.size() != hoursEnd + 6 ||
        text[hoursEnd + 3] != separator) {
        return std::nullopt;
    }
    std::int64_t hours = 0;
    for (std::size_t i = 0; i < hoursEnd; ++i) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
        hours = hours * 10 + (text[i] - '0');
    }
    for (const std::size_t at : {hoursEnd + 1, hoursEnd + 4}) {
        // Only minutes and seconds are bounded (00-59). The hours may pass 23.
        if (!IsDigit(text[at]) || !IsDigit(text[at + 1]) || TwoDigitsAt(text, at) > 59) {
            return std::nullopt;
        }
    }
    // "1:05:30" gives MsPerHour + 5 MsPerMinute + 30 MsPerSecond.
    return hours * MsPerHour + TwoDigitsAt(text, hoursEnd + 1) * MsPerMinute +
           TwoDigitsAt(text, hoursEnd + 4) * MsPerSecond;
}

// The minutes of a call entered by hand, as the dialog takes them.
std::optional<std::int64_t> ReadEnteredMinutes(std::string_view text) {
    const auto minutes = TryIntegerText(text);
    if (!minutes || *minutes <= 0) {
        return std::nullopt;
    }
    // Widening to 64 bits before multiplying keeps a large minute count from overflowing 32 bits.
    return std::int64_t{*minutes} * MsPerMinute;
}

} // namespace

CountedLine ReadCountedLine(std::string_view line, std::int64_t number, std::int32_t units,
                            const CivilDate& today) {
    CountedLine counted;
    counted.Number = number;
    counted.Units = units;
    // Everything before the first space is the units word. With no space there are no fields, and
    // the line stays Undated with its units.
    const std::size_t space = line.find(' ');
    const EntryFields fields =
        SplitEntryFields(space == std::string_view::npos ? std::string_view() : line.substr(space));
    // Every early return keeps Kind Undated, LengthMs 0 and no date, while Number and Units are
    // already set. The line therefore still counts toward the undated totals.
    if (fields.TooMany || fields.Count < 3) {
        return counted;
    }
    // With four fields, item 0 is the day and is never read. With three, the date is item 0.
    const std::size_t first = fields.Count - 3; // after the day, when there is one
    const std::string_view duration = fields.Items[first + 2];
    const auto date = ReadEntryDate(fields.Items[first], today);
    if (!date) {
        return counted;
    }
    // The elapsed form is tried first: "0:05:00" is timed. "5" has no separator, so it fails
    // ReadElapsed and reads as five entered minutes. "0" or "-3" fail both and leave the line
    // Undated.
    if (const auto elapsed = ReadElapsed(duration)) {
        counted.Kind = EntryKind::Timed;
        counted.LengthMs = *elapsed;
    } else if (const auto minutes = ReadEnteredMinutes(duration)) {
        counted.Kind = EntryKind::Entered;
        counted.LengthMs = *minutes;
    } else {
        return counted;
    }
    counted.Date = *date;
    // The start is read last and may fail alone: the line stays dated with no StartMs.
    counted.StartMs = ReadEntryStart(fields.Items[first + 1]);
    return counted;
}

LogByDay ReadLogByDay(const std::string& path, const CivilDate& today) {
    LogByDay log;
    const LogTally tally = ReadCountedLines(
        path, today, [&log](const CountedLine& line) { log.Lines.push_back(line); });
    log.Sum = tally.Sum();
    return log;
}

UseByDay SumByDay(const std::vector<CountedLine>& lines) {
    DaySums sums;
    for (const CountedLine& line : lines) {
        sums.Add(line);
    }
    return sums.Take();
}

void DaySums::Add(const CountedLine& line) {
    // Undated lines only add to the separate undated totals and never create a day.
    if (line.Kind == EntryKind::Undated) {
        use_.UndatedUnits = CheckedAdd(use_.UndatedUnits, std::int64_t{line.Units});
        ++use_.UndatedLines;
        return;
    }
    // Keying by DaysFromCivil's day number keeps the map earliest first. The first line of a day
    // makes a zeroed DayUse, and setting Date on every line keeps it filled.
    DayUse& day = days_[DaysFromCivil(line.Date)];
    day.Date = line.Date;
    day.Units = CheckedAdd(day.Units, std::int64_t{line.Units});
    ++day.Calls;
    day.LengthMs = CheckedAdd(day.LengthMs, line.LengthMs);
}

UseByDay DaySums::Take() {
    // Days move out in map order, so earliest first. Clearing the map and exchanging use_ for an
    // empty one makes a second Take return empty sums.
    use_.Days.reserve(days_.size());
    for (const auto& [number, day] : days_) {
        use_.Days.push_back(day);
    }
    days_.clear();
    return std::exchange(use_, {});
}

LogDays SumLogByDay(const std::string& path, const CivilDate& today) {
    DaySums sums;
    const LogTally tally =
        ReadCountedLines(path, today, [&sums](const CountedLine& line) { sums.Add(line); });
    return {sums.Take(), tally.Sum()};
}

PaceDays ReadPaceDays(const std::string& logPath, const CivilDate& today) {
    try {
        // Only VokError is caught, and its whole Message() is kept. Any other exception passes out
        // of ReadPaceDays.
        return {SumLogByDay(logPath, today), {}};
    } catch (const VokError& error) {
        return {std::nullopt, error.Message()};
    }
}

} // namespace vok
