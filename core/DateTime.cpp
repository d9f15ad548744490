// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTime.h"

#include "core/FloorDiv.h"
#include "core/ZeroPadded.h"

namespace vok {

namespace {

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

// Only years 1 to 9999 count, and February's last day depends on the leap rule, so 29/2/2023 is
// not a real date while 29/2/2024 is.
bool IsRealDate(int year, int month, int day) {
    static constexpr int DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    const int last = (month == 2 && IsLeapYear(year)) ? 29 : DaysInMonth[month - 1];
    return day <= last;
}

// Howard Hinnant's days-from-civil algorithm.
std::int64_t DaysFromCivil(const CivilDate& date) {
    // January and February are counted as the last months of the year before, so each counted year
    // runs March to February and a leap day, when there is one, is its final day.
    const std::int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t m = date.Month;
    // The day of that March-first year: the month index maps March to 0 and February to 11, so 1
    // March is day 0 and 1 February is day 337 ((153 * 11 + 2) / 5).
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.Day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, so CivilFromDays(DaysFromCivil(d)) gives d back for any real date.
CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // The month is counted from March; indexes 10 and 11 are January and February, which belong to
    // the next civil year, hence the added year.
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

DateTime DateTime::FromParts(const CivilDate& date, std::int64_t msOfDay) {
    return DateTime(DaysFromCivil(date) * MsPerDay + msOfDay);
}

std::int64_t DateTime::DayNumber() const {
    return FloorDiv(ms_, MsPerDay);
}

// What remains of the milliseconds after the whole days of DayNumber: 1.5 days of milliseconds is
// day 1 at 12:00:00.000.
std::int64_t DateTime::MsOfDay() const {
    return ms_ - DayNumber() * MsPerDay;
}

CivilDate DateTime::Date() const {
    return CivilFromDays(DayNumber());
}

// Adding 7 before the last remainder keeps a negative remainder of an early day in range, and
// adding 4 puts day 0 on Thursday; day 3 gives (3 + 7 + 4) % 7 = 0, a Sunday.
int DateTime::DayOfWeek() const {
    // 1 January 1970 was a Thursday.
    return static_cast<int>((DayNumber() % 7 + 7 + 4) % 7);
}

// At each position the longest field is tried first, so "ddd" is the day's name before "dd" can
// match its first two letters; a lone "d", "m" or "y" is copied as it stands.
std::string FormatDateTime(std::string_view pattern, const DateTime& moment,
                           const LocaleSettings& locale) {
    const CivilDate date = moment.Date();
    const std::int64_t msOfDay = moment.MsOfDay();
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("ddd")) {
            text += locale.ShortDayNames[static_cast<std::size_t>(moment.DayOfWeek())];
            i += 3;
        } else if (rest.starts_with("dd")) {
            text += ZeroPadded(date.Day, 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            text += ZeroPadded(date.Month, 2);
            i += 2;
        } else if (rest.starts_with("yy")) {
            // Only the last two digits are written: 2026 gives "26", 2005 gives "05".
            text += ZeroPadded(date.Year % 100, 2);
            i += 2;
        } else if (rest.starts_with("hh")) {
            text += ZeroPadded(msOfDay / MsPerHour, 2);
            i += 2;
        } else if (rest.starts_with("nn")) {
            text += ZeroPadded(msOfDay / MsPerMinute % 60, 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            text += ZeroPadded(msOfDay / MsPerSecond % 60, 2);
            i += 2;
        } else {
            const char c = pattern[i];
            text += c == '/' ? locale.DateSeparator : c == ':' ? locale.TimeSeparator : c;
            ++i;
        }
    }
    return text;
}

std::string IsoDateText(const CivilDate& date) {
    return ZeroPadded(date.Year, 4) + "-" + ZeroPadded(date.Month, 2) + "-" +
           ZeroPadded(date.Day, 2);
}

// The milliseconds are dropped, not rounded: 12:00:59.999 is written "12:00:59".
std::string IsoDateTimeText(const DateTime& moment) {
    const std::int64_t seconds = moment.MsOfDay() / MsPerSecond;
    return IsoDateText(moment.Date()) + "T" + ZeroPadded(seconds / 3600, 2) + ":" +
           ZeroPadded(seconds / 60 % 60, 2) + ":" + ZeroPadded(seconds % 60, 2);
}

// A negative elapsed time is written as "00:00:00", and any part second is dropped.
std::string ElapsedText(std::int64_t elapsedMs, const LocaleSettings& locale) {
    const std::int64_t ms = elapsedMs < 0 ? 0 : elapsedMs;
    const std::int64_t seconds = ms / MsPerSecond;
    return ZeroPadded(seconds / 3600, 2) + locale.TimeSeparator + ZeroPadded(seconds / 60 % 60, 2) +
           locale.TimeSeparator + ZeroPadded(seconds % 60, 2);
}

} // namespace vok
