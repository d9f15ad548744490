// SPDX-License-Identifier: GPL-3.0-or-later
// Date reading in every date order: a date read writes back, through the program's own date
// forms, as a text that reads as the same date.

#include "FuzzTarget.h"
#include "core/DateTimeReading.h"
#include "core/Errors.h"

#include <string>

namespace vok::fuzz {
namespace {

struct DateForm {
    DateOrder Order;
    char Separator;
    std::string_view WithYear;    // a pattern of FormatDateTime
    std::string_view WithoutYear; // the day and month alone
};

constexpr DateForm Forms[] = {
    {DateOrder::DayMonthYear, '/', "dd/mm/yy", "dd/mm"},
    {DateOrder::MonthDayYear, '/', "mm/dd/yy", "mm/dd"},
    {DateOrder::YearMonthDay, '/', "yy/mm/dd", "mm/dd"},
    {DateOrder::DayMonthYear, '.', "dd/mm/yy", "dd/mm"},
};

// Todays in several centuries, a leap day and the last day the calendar reaches among them.
constexpr CivilDate Todays[] = {{2026, 12, 15}, {2000, 2, 29}, {1999, 1, 1}, {9999, 12, 31}};

void RequireRaisingFormAgrees(std::string_view text, const CivilDate& today,
                              const LocaleSettings& locale, const std::optional<CivilDate>& date) {
    try {
        const auto read = ReadDate(text, today, locale);
        Require(date == read, "ReadDate reads what TryReadDate reads");
    } catch (const ConversionError& error) {
        Require(!date.has_value(), "ReadDate raises only when TryReadDate fails");
        const std::string expected = "'" + std::string(text) + "' is not a valid date";
        Require(error.Message() == expected, "the conversion error names the whole text");
    }
}

void RequireWritesBack(const CivilDate& date, const CivilDate& today, const DateForm& form,
                       const LocaleSettings& locale) {
    Require(IsRealDate(date.Year, date.Month, date.Day), "a date read is a real date");
    Require(CivilFromDays(DaysFromCivil(date)) == date, "the day number gives the date back");
    const DateTime moment = DateTime::FromParts(date, 0);
    Require(moment.Date() == date, "a moment at midnight keeps its date");
    Require(moment.DayOfWeek() >= 0 && moment.DayOfWeek() < 7, "a day of the week is a day");
    // Two year digits carry the year only within today's century.
    if (date.Year / 100 == today.Year / 100) {
        const auto back = TryReadDate(FormatDateTime(form.WithYear, moment, locale), today, locale);
        Require(back == date, "a date written with its year reads as the same date");
    }
    if (date.Year == today.Year) {
        const auto back =
            TryReadDate(FormatDateTime(form.WithoutYear, moment, locale), today, locale);
        Require(back == date, "a date of this year written without it reads the same");
    }
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    using namespace vok::fuzz;
    const std::string_view text = TextOf(data, size);
    for (const DateForm& form : Forms) {
        LocaleSettings locale;
        locale.Order = form.Order;
        locale.DateSeparator = form.Separator;
        for (const CivilDate& today : Todays) {
            const auto date = TryReadDate(text, today, locale);
            RequireRaisingFormAgrees(text, today, locale, date);
            if (date) {
                RequireWritesBack(*date, today, form, locale);
            }
        }
    }
    return 0;
}
