// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vok {

// Reads a date: day, month and year in the locale's order with its separator, blanks allowed
// around the numbers. A year below 100 falls in today's century; two numbers are a day and
// month of today's year. The numbers must make a real date.
std::optional<CivilDate> TryReadDate(std::string_view text, const CivilDate& today,
                                     const LocaleSettings& locale = TheLocaleSettings());
// As TryReadDate, raising "'text' is not a valid date".
CivilDate ReadDate(std::string_view text, const CivilDate& today,
                   const LocaleSettings& locale = TheLocaleSettings());

// Reads a time of day as milliseconds: hours, then optionally minutes and seconds after the
// time separator, blanks allowed around; "AM" or "PM" before or after makes a 12-hour reading.
std::optional<std::int64_t> TryReadTime(std::string_view text,
                                        const LocaleSettings& locale = TheLocaleSettings());
// As TryReadTime, raising "'text' is not a valid time".
std::int64_t ReadTime(std::string_view text, const LocaleSettings& locale = TheLocaleSettings());

} // namespace vok
