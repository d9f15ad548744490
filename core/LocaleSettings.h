// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace vok {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The date and time conventions the program's texts follow, whatever the desktop's locale.
struct LocaleSettings {
    DateOrder Order = DateOrder::DayMonthYear;
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string_view ShortDateFormat = "dd/mm/yy";
    // Indexed by day of the week, 0 being Sunday.
    std::array<std::string_view, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
};

inline const LocaleSettings& TheLocaleSettings() {
    static const LocaleSettings settings;
    return settings;
}

} // namespace vok
