// SPDX-License-Identifier: GPL-3.0-or-later
// Time reading: a time read is a time of day in whole seconds, and it writes back, through the
// program's own time forms, as a text that reads as the same time.

#include "FuzzTarget.h"
#include "core/DateTimeReading.h"
#include "core/Errors.h"

#include <string>

namespace vok::fuzz {
namespace {

// Checks the throwing reader against the optional one for the same text and locale: ReadTime must
// give what TryReadTime gave, and may throw only when that is empty, with a message that quotes
// the whole text.
void RequireRaisingFormAgrees(std::string_view text, const LocaleSettings& locale,
                              const std::optional<std::int64_t>& ms) {
    try {
        const auto read = ReadTime(text, locale);
        Require(ms == read, "ReadTime reads what TryReadTime reads");
    } catch (const ConversionError& error) {
        Require(!ms.has_value(), "ReadTime raises only when TryReadTime fails");
        const std::string expected = "'" + std::string(text) + "' is not a valid time";
        Require(error.Message() == expected, "the conversion error names the whole text");
    }
}

// ms is what TryReadTime gave, so besides range and whole seconds it must read back from each
// written form under the same locale.
void RequireWritesBack(std::int64_t ms, const LocaleSettings& locale) {
    Require(ms >= 0 && ms < MsPerDay, "a time read is a time of day");
    Require(ms % MsPerSecond == 0, "a time read is in whole seconds");
    const DateTime moment = DateTime::FromMilliseconds(ms);
    Require(TryReadTime(FormatDateTime("hh:nn:ss", moment, locale), locale) == ms,
            "a time written with its seconds reads as the same time");
    Require(TryReadTime(ElapsedText(ms, locale), locale) == ms,
            "a time written as an elapsed time reads as the same time");
    // Only whole minutes are tried without seconds: 01:02:03 (3,723,000 ms) written as "01:02"
    // would read back as 3,720,000.
    if (ms % MsPerMinute == 0) {
        Require(TryReadTime(FormatDateTime("hh:nn", moment, locale), locale) == ms,
                "a time in whole minutes written without seconds reads the same");
    }
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    using namespace vok::fuzz;
    const std::string_view text = TextOf(data, size);
    // Each text is read under both separators, each time with a fresh default locale, so a colon
    // time and a dot time are both tried.
    for (const char separator : {':', '.'}) {
        LocaleSettings locale;
        locale.TimeSeparator = separator;
        const auto ms = TryReadTime(text, locale);
        RequireRaisingFormAgrees(text, locale, ms);
        if (ms) {
            RequireWritesBack(*ms, locale);
        }
    }
    return 0;
}
