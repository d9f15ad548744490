// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LocaleSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

inline constexpr std::int64_t MsPerSecond = 1000;
inline constexpr std::int64_t MsPerMinute = 60 * MsPerSecond;
inline constexpr std::int64_t MsPerHour = 60 * MsPerMinute;
inline constexpr std::int64_t MsPerDay = 24 * MsPerHour;

struct CivilDate {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsRealDate(int year, int month, int day);
std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);

// A moment in local time, held as whole milliseconds so that comparisons of times of day
// (the band limits) are exact. Day 0 is 1 January 1970.
class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime FromMilliseconds(std::int64_t ms) { return DateTime(ms); }
    static DateTime FromParts(const CivilDate& date, std::int64_t msOfDay);

    constexpr std::int64_t Milliseconds() const { return ms_; }
    std::int64_t DayNumber() const;
    std::int64_t MsOfDay() const;
    CivilDate Date() const;
    int DayOfWeek() const; // 0 is Sunday

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    constexpr explicit DateTime(std::int64_t ms) : ms_(ms) {}
    std::int64_t ms_ = 0;
};

// Writes a moment through a pattern of "dd", "mm", "yy", "ddd", "hh", "nn", "ss"; "/" and ":"
// stand for the locale's separators and any other character is copied.
std::string FormatDateTime(std::string_view pattern, const DateTime& moment,
                           const LocaleSettings& locale = TheLocaleSettings());

// A date as "yyyy-mm-dd", as the files and the plan write it.
std::string IsoDateText(const CivilDate& date);

// A moment as "yyyy-mm-ddThh:nn:ss", as the call record and the status write a call's start.
std::string IsoDateTimeText(const DateTime& moment);

// An elapsed time as "hh:nn:ss"; hours past 23 are shown as they are ("24:00:30").
std::string ElapsedText(std::int64_t elapsedMs, const LocaleSettings& locale = TheLocaleSettings());

} // namespace vok
