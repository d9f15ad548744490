// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTimeReading.h"

#include "core/Errors.h"

#include <vector>

namespace vok {

namespace {

// Walks a text of numbers, separators and blanks.
class Scanner {
public:
    // Only a view of the text is kept: the text must outlive the scanner.
    explicit Scanner(std::string_view text) : text_(text) {}

    // Only spaces and tabs are blanks; any other character, a newline among them, stops the skip.
    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The position moves only on a match, so a failed Take leaves the next character for the next
    // read.
    bool Take(char c) {
        if (!AtEnd() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Up to four decimal digits: more can make no date or time field.
    std::optional<int> Number() {
        int value = 0;
        std::size_t digits = 0;
        while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // A fifth digit fails the whole number, so "12345" is no number and four digits never
            // overflow an int; the position is left past the digits read.
            if (++digits > 4) {
                return std::nullopt;
            }
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        return value;
    }
    // "AM" or "PM" in any letter case.
    std::optional<bool> Meridiem() {
        // Fewer than two characters left means no meridiem; the position never passes the end, so
        // the subtraction cannot wrap.
        if (text_.size() - pos_ < 2) {
            return std::nullopt;
        }
        // Setting bit 0x20 lowers ASCII capitals, so "am", "Am", "aM" and "AM" all match; no other
        // characters map onto 'a', 'p' or 'm'.
        const char first = static_cast<char>(text_[pos_] | 0x20);
        const char second = static_cast<char>(text_[pos_ + 1] | 0x20);
        if ((first != 'a' && first != 'p') || second != 'm') {
            return std::nullopt;
        }
        pos_ += 2;
        return first == 'p';
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Numbers separated by one separator, blanks around each; nothing else.
std::optional<std::vector<int>> SeparatedNumbers(Scanner& scanner, char separator,
                                                 std::size_t most) {
    std::vector<int> numbers;
    do {
        scanner.SkipBlanks();
        const auto number = scanner.Number();
        // The count is checked before each number is kept, so a fourth number fails the reading
        // even though three were already taken; a trailing separator, as in "12/", fails for want
        // of a number.
        if (!number || numbers.size() == most) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        scanner.SkipBlanks();
    } while (scanner.Take(separator));
    return numbers;
}

} // namespace

std::optional<CivilDate> TryReadDate(std::string_view text, const CivilDate& today,
                                     const LocaleSettings& locale) {
    Scanner scanner(text);
    const auto numbers = SeparatedNumbers(scanner, locale.DateSeparator, 3);
    // A single number is no date, and anything left after the numbers, as in "1/2/2026x", rejects
    // the text.
    if (!numbers || numbers->size() < 2 || !scanner.AtEnd()) {
        return std::nullopt;
    }
    const std::vector<int>& n = *numbers;
    const bool hasYear = n.size() == 3;
    int day = 0;
    int month = 0;
    int year = today.Year;
    switch (locale.Order) {
    case DateOrder::DayMonthYear:
        day = n[0];
        month = n[1];
        year = hasYear ? n[2] : year;
        break;
    case DateOrder::MonthDayYear:
        month = n[0];
        day = n[1];
        year = hasYear ? n[2] : year;
        break;
    case DateOrder::YearMonthDay:
        year = hasYear ? n[0] : year;
        month = n[hasYear ? 1 : 0];
        day = n[hasYear ? 2 : 1];
        break;
    }
    // Only a written year below 100 is moved into today's century: "5/6/26" and "5/6/99" in 2026
    // give 2026 and 2099, while "5/6/100" stays year 100.
    if (hasYear && year < 100) {
        year += today.Year / 100 * 100;
    }
    // The numbers are checked only after the order and century are applied, so "31/4/26" fails in
    // day-month order.
    if (!IsRealDate(year, month, day)) {
        return std::nullopt;
    }
    return CivilDate{year, month, day};
}

CivilDate ReadDate(std::string_view text, const CivilDate& today, const LocaleSettings& locale) {
    if (const auto date = TryReadDate(text, today, locale)) {
        return *date;
    }
    throw ConversionError(FormatMessage("'%s' is not a valid date", text));
}

std::optional<std::int64_t> TryReadTime(std::string_view text, const LocaleSettings& locale) {
    Scanner scanner(text);
    scanner.SkipBlanks();
    // A leading meridiem is taken before the numbers, so "PM 3:00" reads as 15:00.
    std::optional<bool> pm = scanner.Meridiem();
    const auto numbers = SeparatedNumbers(scanner, locale.TimeSeparator, 3);
    if (!numbers) {
        return std::nullopt;
    }
    // A trailing meridiem is looked for only when none led, so "PM 3 PM" fails at the end check.
    if (!pm) {
        pm = scanner.Meridiem();
        scanner.SkipBlanks();
    }
    if (!scanner.AtEnd()) {
        return std::nullopt;
    }
    int hours = (*numbers)[0];
    const int minutes = numbers->size() > 1 ? (*numbers)[1] : 0;
    const int seconds = numbers->size() > 2 ? (*numbers)[2] : 0;
    if (pm) {
        // A 12-hour reading needs hours 1 to 12; the modulo makes 12 AM midnight and 12 PM noon,
        // and 3 PM becomes 15.
        if (hours < 1 || hours > 12) {
            return std::nullopt;
        }
        hours = hours % 12 + (*pm ? 12 : 0);
    }
    // The same limits hold for 24-hour readings, so "24:00" and "8:60" fail.
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    // The fields are added as milliseconds in 64 bits: "8:30" gives 30600000.
    return hours * MsPerHour + minutes * MsPerMinute + seconds * MsPerSecond;
}

std::int64_t ReadTime(std::string_view text, const LocaleSettings& locale) {
    if (const auto time = TryReadTime(text, locale)) {
        return *time;
    }
    throw ConversionError(FormatMessage("'%s' is not a valid time", text));
}

} // namespace vok
