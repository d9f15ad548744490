// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Plan.h"

#include "core/LogFile.h"
#include "core/PlanText.h"
#include "core/ZeroPadded.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <sys/stat.h>
#include <utility>
#include <vector>

// toml++ 3.3 states some of its parser's expectations of the text as assertions, which a
// malformed plan breaks ("2026-02-03th6:00"): an assert() ends the program in a build with
// them, and a build without them hands them to the optimiser as facts. The parser checks the
// same text just after and reports a parse error, so the expectations are dropped here.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/impl/preprocessor.h>
#undef TOML_ASSUME
#define TOML_ASSUME(...) static_assert(true)
#include <toml++/toml.h>

namespace vok {

namespace {

// Index 0 is Monday; a key's index here is its index in Plan::PeakDays and in DayNames, and
// PlanLineText writes the keys back from the same table.
constexpr std::array<std::string_view, 7> DayKeys{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Kept in the same order as DayKeys, so a PeakDays index picks the day's full name for
// DaysInWords.
constexpr std::array<std::string_view, 7> DayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};
// Indexed by month minus one in DateInWords, so the month must be from 1 to 12.
constexpr std::array<std::string_view, 12> MonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The upper ends of the ranges the readers accept; ValueOf uses the same constants so that either
// path names the same range.
constexpr std::int32_t MaxAllowance = 1'000'000;
constexpr std::int32_t MaxBandUnits = 1000;
constexpr std::int32_t MaxBlockSeconds = 3600;
constexpr std::int32_t MaxCallSeconds = 86'400; // the longest minimum or free time: a day
constexpr std::int32_t MaxPeriodCount = 1000;
// A cue lead stays below one minute.
constexpr std::int32_t MaxCueSeconds = 59;

// Raises the error for the value or key at a place: "vokplan.toml:3:13: <what>".
[[noreturn]] void RefuseAt(std::string_view name, std::uint32_t line, std::uint32_t column,
                           std::string_view what) {
    throw PlanError(name, PlanPlace{line, column}, what);
}

// Only the beginning of the region is reported, so the column points at the first character of the
// value or key.
[[noreturn]] void Refuse(std::string_view name, const toml::source_region& where,
                         std::string_view what) {
    RefuseAt(name, where.begin.line, where.begin.column, what);
}

// Declared ahead because ReadPeakHours quotes a default time with it before its definition further
// down.
std::string ClockText(std::int64_t msOfDay);

// What the values must be, in the words of every refusal of them.
std::string WholeFrom(std::int32_t low, std::int32_t high) {
    // For example WholeFrom(1, 1000) gives "must be a whole number from 1 to 1000".
    return "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}
// Every refusal of a key's value, whether it comes from a reader below or from ValueOf when the
// TOML reader stops on the line, uses these same phrases, so both paths word a refusal alike.
constexpr std::string_view TrueOrFalse = "must be true or false";
constexpr std::string_view ListOfDays = "must be a list of days from \"Mon\" to \"Sun\"";
// isEnd widens the upper limit to "24:00", which only peak.to may take.
std::string ClockTime(bool isEnd) {
    return std::string("must be a time \"hh:mm\" from \"00:00\" to \"") +
           (isEnd ? "24:00" : "23:59") + "\"";
}
constexpr std::string_view ADate = "must be a date such as 2026-12-17";
constexpr std::string_view ALength =
    "must be \"1 month\", \"N months\", \"N weeks\" or \"N days\", N from 1 to 1000";
std::string ATable(std::string_view key) {
    return "must be a table such as [" + std::string(key) + "]";
}
constexpr std::string_view NamedTable = "a table header must name its table, such as [peak]";

// A key's value as written, for the error: "<what>, not 600.0".
std::string NotValue(std::string_view what, const PlanText& source, const toml::node& node) {
    const toml::source_region& where = node.source();
    return std::string(what) + ", not " +
           source.Quote(where.begin.line, where.begin.column, where.end.line, where.end.column);
}

// Reads one table's keys, each at most once, and refuses any it was not asked for.
class TableReader {
public:
    // Holds references to the text and the table, so both must outlive the reader; prefix is ""
    // for the root and "peak." and the like for nested tables, and FullKey puts it before every
    // key it names.
    TableReader(std::string_view name, const PlanText& source, const toml::table& table,
                std::string prefix)
        : name_(name), source_(source), table_(table), prefix_(std::move(prefix)) {}

    std::string_view Name() const { return name_; }
    // Refuses a value, saying what the key's value must be and quoting it.
    [[noreturn]] void RefuseValue(const toml::node& node, std::string_view key,
                                  std::string_view mustBe) const {
        Refuse(name_, node.source(),
               NotValue(FullKey(key) + " " + std::string(mustBe), source_, node));
    }
    const PlanText& Source() const { return source_; }
    const toml::source_region& Where() const { return table_.source(); }
    std::string FullKey(std::string_view key) const { return prefix_ + std::string(key); }

    // Every read goes through here, and it records the key even when it is absent, so
    // RefuseUnknownKeys passes over any key a reader looked for, written or not.
    const toml::node* Find(std::string_view key) {
        known_.emplace_back(key);
        return table_.get(key);
    }

    // A whole number from low to high; the text names the key and the range.
    std::optional<std::int32_t> Whole(std::string_view key, std::int32_t low, std::int32_t high) {
        const toml::node* node = Find(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        const auto* value = node->as_integer();
        if (value == nullptr || value->get() < low || value->get() > high) {
            RefuseValue(*node, key, WholeFrom(low, high));
        }
        return static_cast<std::int32_t>(value->get());
    }

    // true or false.
    std::optional<bool> Flag(std::string_view key) {
        const toml::node* node = Find(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        const auto* value = node->as_boolean();
        if (value == nullptr) {
            RefuseValue(*node, key, TrueOrFalse);
        }
        return value->get();
    }

    // A table of its own, or nullopt when the key is not there.
    std::optional<TableReader> Table(std::string_view key) {
        const toml::node* node = Find(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        const auto* table = node->as_table();
        if (table == nullptr) {
            RefuseValue(*node, key, ATable(FullKey(key)));
        }
        // Only the nested reader records its own keys; the parent records just the table's key, so
        // each level needs its own RefuseUnknownKeys.
        return TableReader(name_, source_, *table, FullKey(key) + ".");
    }

    // Refuses the first key, in the order of the text, that no reader asked for.
    void RefuseUnknownKeys() const {
        const toml::key* first = nullptr;
        for (const auto& [key, value] : table_) {
            if (std::find(known_.begin(), known_.end(), key.str()) != known_.end()) {
                continue;
            }
            if (first == nullptr || Before(key.source(), first->source())) {
                first = &key;
            }
        }
        if (first != nullptr) {
            Refuse(name_, first->source(), "unknown key \"" + FullKey(first->str()) + "\"");
        }
    }

private:
    // Orders by line first, then by column within the line.
    static bool Before(const toml::source_region& a, const toml::source_region& b) {
        return a.begin.line != b.begin.line ? a.begin.line < b.begin.line
                                            : a.begin.column < b.begin.column;
    }

    std::string_view name_;
    const PlanText& source_;
    const toml::table& table_;
    std::string prefix_;
    // Keys asked for, repeats included; tables are small, so a linear search is enough.
    std::vector<std::string> known_;
};

// "hh:mm" as a text, or a TOML time of day on the whole minute; to may also be "24:00".
std::optional<std::int64_t> MsOfClockText(std::string_view text, bool mayBeMidnightAtEnd) {
    if (text.size() != 5 || text[2] != ':') {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    // All four digit places are checked before any arithmetic, so hours and minutes each lie from
    // 0 to 99 here.
    for (const std::size_t at : {0U, 1U, 3U, 4U}) {
        if (text[at] < '0' || text[at] > '9') {
            return std::nullopt;
        }
    }
    hours = (text[0] - '0') * 10 + (text[1] - '0');
    minutes = (text[3] - '0') * 10 + (text[4] - '0');
    // "24:00" passes only for an end and only with zero minutes; "24:01", or "24:00" as a start,
    // is refused.
    const bool midnightAtEnd = mayBeMidnightAtEnd && hours == 24 && minutes == 0;
    if ((hours > 23 && !midnightAtEnd) || minutes > 59) {
        return std::nullopt;
    }
    return std::int64_t{hours} * MsPerHour + std::int64_t{minutes} * MsPerMinute;
}

// Accepts either the quoted text or an unquoted TOML local time such as 08:00; any seconds or
// fraction are refused, as a band is set in whole minutes.
std::optional<std::int64_t> MsOfClockNode(const toml::node& node, bool mayBeMidnightAtEnd) {
    if (const auto* text = node.as_string()) {
        return MsOfClockText(text->get(), mayBeMidnightAtEnd);
    }
    if (const auto* time = node.as_time()) {
        const toml::time& t = time->get();
        if (t.second != 0 || t.nanosecond != 0) {
            return std::nullopt;
        }
        return std::int64_t{t.hour} * MsPerHour + std::int64_t{t.minute} * MsPerMinute;
    }
    return std::nullopt;
}

// A missing key keeps the default days; a given list replaces them entirely, so days = [] leaves
// no peak day at all.
void ReadPeakDays(TableReader& peak, Plan& plan) {
    const toml::node* node = peak.Find("days");
    if (node == nullptr) {
        return;
    }
    const auto* list = node->as_array();
    if (list == nullptr) {
        peak.RefuseValue(*node, "days", ListOfDays);
    }
    // Cleared first so that only the listed days are peak days.
    plan.PeakDays.fill(false);
    for (const toml::node& item : *list) {
        const auto* text = item.as_string();
        const auto day = text == nullptr ? DayKeys.end()
                                         : std::find(DayKeys.begin(), DayKeys.end(), text->get());
        if (day == DayKeys.end()) {
            peak.RefuseValue(item, "days", ListOfDays);
        }
        // The day's position in DayKeys is its weekday index in PeakDays.
        bool& peakDay = plan.PeakDays[static_cast<std::size_t>(day - DayKeys.begin())];
        // A day named twice, such as ["Mon", "Mon"], is refused at its second mention.
        if (peakDay) {
            Refuse(peak.Name(), item.source(),
                   peak.FullKey("days") + " names \"" + std::string(*day) + "\" twice");
        }
        peakDay = true;
    }
}

// The band's limits: from must come before to, as a band over midnight cannot be counted.
void ReadPeakHours(TableReader& peak, Plan& plan) {
    const toml::node* from = peak.Find("from");
    const toml::node* to = peak.Find("to");
    // A missing key leaves the plan's default in place, so the order check below compares against
    // defaults for any bound not written.
    const auto read = [&peak](const toml::node* node, std::string_view key, bool isEnd,
                              std::int64_t& ms) {
        if (node == nullptr) {
            return;
        }
        const auto value = MsOfClockNode(*node, isEnd);
        if (!value) {
            peak.RefuseValue(*node, key, ClockTime(isEnd));
        }
        ms = *value;
    };
    read(from, "from", false, plan.PeakFromMs);
    read(to, "to", true, plan.PeakToMs);
    // Equal bounds are refused too, as they leave an empty band; a lone "from" that is not earlier
    // than the default end is refused as well.
    if (plan.PeakFromMs >= plan.PeakToMs) {
        // A bound that was written is quoted as it stands; a default one is shown as "hh:mm".
        const auto written = [&peak](const toml::node* node, std::int64_t ms) {
            if (node == nullptr) {
                return "\"" + ClockText(ms) + "\"";
            }
            const toml::source_region& where = node->source();
            return peak.Source().Quote(where.begin.line, where.begin.column, where.end.line,
                                       where.end.column);
        };
        // The refusal points at "to" when it was written, and otherwise at "from".
        const toml::node* last = to != nullptr ? to : from;
        Refuse(peak.Name(), last->source(),
               peak.FullKey("from") + " must be earlier than " + peak.FullKey("to") +
                   " (a band over midnight cannot be counted), not " +
                   written(from, plan.PeakFromMs) + " to " + written(to, plan.PeakToMs));
    }
}

// Days, hours and units are read before the unknown-key check, so every key of the table has been
// recorded by then.
void ReadPeak(TableReader& root, Plan& plan) {
    auto peak = root.Table("peak");
    if (!peak) {
        return;
    }
    ReadPeakDays(*peak, plan);
    ReadPeakHours(*peak, plan);
    plan.PeakUnits = peak->Whole("units", 1, MaxBandUnits).value_or(plan.PeakUnits);
    peak->RefuseUnknownKeys();
}

void ReadOffPeak(TableReader& root, Plan& plan) {
    auto offPeak = root.Table("offpeak");
    if (!offPeak) {
        return;
    }
    // Only "units" belongs to [offpeak]; any other key in it is refused.
    plan.OffPeakUnits = offPeak->Whole("units", 1, MaxBandUnits).value_or(plan.OffPeakUnits);
    offPeak->RefuseUnknownKeys();
}

void ReadBlocks(TableReader& root, Plan& plan) {
    auto blocks = root.Table("blocks");
    if (!blocks) {
        return;
    }
    // The minimum and free times may be 0, which PlanInWords treats as none.
    plan.BlockSeconds = blocks->Whole("seconds", 1, MaxBlockSeconds).value_or(plan.BlockSeconds);
    plan.MinimumSeconds =
        blocks->Whole("minimum_seconds", 0, MaxCallSeconds).value_or(plan.MinimumSeconds);
    plan.FreeSeconds = blocks->Whole("free_seconds", 0, MaxCallSeconds).value_or(plan.FreeSeconds);
    blocks->RefuseUnknownKeys();
}

// "1 month", "N months", "N weeks", "N days" (and "1 week", "1 day"), N from 1 to 1000.
std::optional<std::pair<PeriodUnit, std::int32_t>> PeriodLength(std::string_view text) {
    const auto space = text.find(' ');
    // A space at position 0 means no number comes before it.
    if (space == std::string_view::npos || space == 0) {
        return std::nullopt;
    }
    std::int32_t count = 0;
    const char* end = text.data() + space;
    const auto [next, error] = std::from_chars(text.data(), end, count);
    // from_chars must consume all of the text before the space, and a sign in front is refused
    // outright.
    if (error != std::errc() || next != end || text[0] == '-' || text[0] == '+' || count < 1 ||
        count > MaxPeriodCount) {
        return std::nullopt;
    }
    const std::string_view word = text.substr(space + 1);
    const bool one = count == 1;
    if (word == (one ? "month" : "months")) {
        return std::pair{PeriodUnit::Months, count};
    }
    if (word == (one ? "week" : "weeks")) {
        return std::pair{PeriodUnit::Weeks, count};
    }
    if (word == (one ? "day" : "days")) {
        return std::pair{PeriodUnit::Days, count};
    }
    return std::nullopt;
}

// A plan without [period] keeps its default; once the table is given, "starts" is required and
// "length" is optional. The period is built in a local and assigned only after every check has
// passed.
void ReadPeriod(TableReader& root, Plan& plan) {
    auto period = root.Table("period");
    if (!period) {
        return;
    }
    PlanPeriod read;
    const toml::node* starts = period->Find("starts");
    if (starts == nullptr) {
        Refuse(period->Name(), period->Where(),
               period->FullKey("starts") + " is missing: the first day of one period");
    }
    const auto* date = starts->as_date();
    // The date is checked again against the calendar with IsRealDate before it is stored.
    if (date == nullptr || !IsRealDate(date->get().year, date->get().month, date->get().day)) {
        period->RefuseValue(*starts, "starts", ADate);
    }
    read.Starts = {date->get().year, date->get().month, date->get().day};
    // Without "length", the unit and count stay as PlanPeriod starts them.
    if (const toml::node* length = period->Find("length")) {
        const auto* text = length->as_string();
        const auto value = text != nullptr ? PeriodLength(text->get()) : std::nullopt;
        if (!value) {
            period->RefuseValue(*length, "length", ALength);
        }
        read.Unit = value->first;
        read.Count = value->second;
    }
    period->RefuseUnknownKeys();
    plan.Period = read;
}

void ReadCue(TableReader& root, Plan& plan) {
    auto cue = root.Table("cue");
    if (!cue) {
        return;
    }
    // Assigned without value_or: a [cue] table without seconds_before leaves no cue at all.
    plan.CueSecondsBefore = cue->Whole("seconds_before", 1, MaxCueSeconds);
    cue->RefuseUnknownKeys();
}

// Each switch keeps its current value when its key is left out.
void ReadPhone(TableReader& root, PhoneSwitches& phone) {
    auto table = root.Table("phone");
    if (!table) {
        return;
    }
    phone.Watch = table->Flag("watch").value_or(phone.Watch);
    phone.Incoming = table->Flag("incoming").value_or(phone.Incoming);
    phone.Ask = table->Flag("ask").value_or(phone.Ask);
    table->RefuseUnknownKeys();
}

// Where a plan is read from: its file holds the switches; a call record's line holds the tariff
// alone, but one of an earlier release may hold "tray", which is passed over.
enum class PlanSource { File, Line };

// Starts from the built-in Plan and lets each written key replace its value. Allowance is read
// before warn_below because it sets warn_below's upper bound. [phone] is read only from a file, so
// in a call record's line a phone key stays unknown and is refused.
Plan PlanOfTable(TableReader& root, PlanSource source) {
    Plan plan;
    plan.Allowance = root.Whole("allowance", 1, MaxAllowance).value_or(plan.Allowance);
    // Without its own threshold, a small allowance warns from its whole figure down.
    plan.WarnBelow = root.Whole("warn_below", 0, plan.Allowance)
                         .value_or(std::min(plan.WarnBelow, plan.Allowance));
    plan.Tray = root.Flag("tray").value_or(plan.Tray);
    ReadPeak(root, plan);
    ReadOffPeak(root, plan);
    ReadBlocks(root, plan);
    ReadPeriod(root, plan);
    ReadCue(root, plan);
    if (source == PlanSource::File) {
        ReadPhone(root, plan.Phone);
    }
    // Runs last, once every top-level key and table has been asked for.
    root.RefuseUnknownKeys();
    return plan;
}

// What a key's value must be, for a text the TOML reader refuses; nullopt for an unknown key.
std::optional<std::string> ValueOf(std::string_view key) {
    if (key == "allowance") {
        return WholeFrom(1, MaxAllowance);
    }
    if (key == "warn_below") {
        return "must be a whole number from 0 to the allowance";
    }
    if (key == "tray" || key == "phone.watch" || key == "phone.incoming" || key == "phone.ask") {
        return std::string(TrueOrFalse);
    }
    if (key == "peak" || key == "offpeak" || key == "blocks" || key == "period" || key == "cue" ||
        key == "phone") {
        return ATable(key);
    }
    if (key == "peak.days") {
        return std::string(ListOfDays);
    }
    if (key == "peak.from" || key == "peak.to") {
        return ClockTime(key == "peak.to");
    }
    if (key == "peak.units" || key == "offpeak.units") {
        return WholeFrom(1, MaxBandUnits);
    }
    if (key == "blocks.seconds") {
        return WholeFrom(1, MaxBlockSeconds);
    }
    if (key == "blocks.minimum_seconds" || key == "blocks.free_seconds") {
        return WholeFrom(0, MaxCallSeconds);
    }
    if (key == "period.starts") {
        return std::string(ADate);
    }
    if (key == "period.length") {
        return std::string(ALength);
    }
    if (key == "cue.seconds_before") {
        return WholeFrom(1, MaxCueSeconds);
    }
    return std::nullopt;
}

// Trims only spaces and tabs at both ends; a line of blanks alone gives an empty view.
std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The key a statement sets, with the table it lies in.
std::string FullKeyOf(const PlanText& source, std::uint32_t line, const PlanStatement& statement) {
    const std::string table = source.TableAt(line);
    return table.empty() ? statement.Key : table + "." + statement.Key;
}

// A line the TOML reader refuses, in the program's own words: the key and what its value must
// be, quoting what was written, at the value.
[[noreturn]] void RefuseUnreadLine(std::string_view name, const PlanText& source,
                                   std::uint32_t line, std::uint32_t column,
                                   std::string_view reason) {
    const std::string_view text = source.Line(line);
    const std::string_view written = WithoutBlanks(text);
    // Where the line's first word stands: the key, or the header.
    const std::size_t firstWord = text.find_first_not_of(" \t");
    // The reported column is 1-based from the first non-blank character; a line of blanks falls
    // back to the parser's own column.
    const std::uint32_t start =
        firstWord == std::string_view::npos ? column : static_cast<std::uint32_t>(firstWord + 1);
    // A key or table given twice is told apart only by "redefine" in the parser's description
    // text.
    const bool twice = reason.find("redefine") != std::string_view::npos;
    if (written.starts_with('[')) {
        if (twice) {
            RefuseAt(name, line, start, "the table " + ShortQuote(written) + " is given twice");
        }
        RefuseAt(name, line, column, std::string(NamedTable) + ", not " + ShortQuote(written));
    }
    if (written.starts_with('#')) {
        RefuseAt(name, line, column, "a comment must be UTF-8 text without control characters");
    }
    // StatementOfLine splits the line into its key, the presence of "=", and the value with its
    // column, so the key and the value can be reported each at its own place.
    const std::optional<PlanStatement> statement = StatementOfLine(text);
    if (!statement) {
        RefuseAt(name, line, column,
                 "a line must be a key = value, a [table] or a # comment, not " +
                     ShortQuote(written));
    }
    const std::string key = FullKeyOf(source, line, *statement);
    const std::string value = ShortQuote(statement->Value);
    if (twice) {
        RefuseAt(name, line, start, key + " is given twice, here as " + value);
    }
    if (!statement->HasEquals) {
        // The refusal stands at the value's column, where the "=" should have been.
        RefuseAt(name, line, statement->ValueColumn,
                 key + " must be followed by \"=\"" +
                     (value.empty() ? " and its value" : ", not " + value));
    }
    const std::optional<std::string> mustBe = ValueOf(key);
    if (!mustBe) {
        RefuseAt(name, line, start, "unknown key \"" + key + "\"");
    }
    RefuseAt(name, line, statement->ValueColumn,
             key + " " + *mustBe + (value.empty() ? ", but has no value" : ", not " + value));
}

// The characters a bare key may start with, plus the two quotes that open a quoted key.
bool StartsAKey(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '"' || c == '\'';
}

// Finds, before the TOML reader sees the text, what toml++ 3.3 does not handle soundly: it
// behaves undefinedly on a character other than ASCII where it looks for blanks (between keys
// and values, and after a line-ending backslash in a string), and on a table header's "[" not
// followed by a key ("[" alone on a line, "[&", "[[[" ). No plan that reads holds either, so
// both are refused here: characters other than ASCII are taken in comments alone.
class TextScreen {
public:
    // Check must run before toml::parse is given the text, and it throws a PlanError at the first
    // refused character.
    TextScreen(std::string_view text, const PlanText& source, std::string_view name)
        : text_(text), source_(source), name_(name) {}

    // A leading byte order mark is skipped, so its bytes are not refused as other than ASCII;
    // setting lineStart_ past it makes columns on the first line count from after it.
    void Check() {
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        if (text_.starts_with(ByteOrderMark)) {
            at_ = lineStart_ = ByteOrderMark.size();
        }
        // Each line is screened as a header first and then character by character; a multi-line
        // string may carry the scan across newlines itself, and NextLine is then called at the
        // newline where the string ended.
        while (at_ < text_.size()) {
            CheckHeader();
            while (at_ < text_.size() && text_[at_] != '\n') {
                Step();
            }
            NextLine();
        }
    }

private:
    // The column is 1-based and counted from the current line's start.
    [[noreturn]] void RefuseHere(std::size_t at, std::string_view what) const {
        RefuseAt(name_, line_, static_cast<std::uint32_t>(at - lineStart_ + 1), what);
    }

    // Gives '\0' past the end, so lookahead such as At(at + 2) needs no bounds check of its own.
    char At(std::size_t at) const { return at < text_.size() ? text_[at] : '\0'; }

    // Called with at_ on a newline; it steps past it and starts the next line there.
    void NextLine() {
        ++at_;
        ++line_;
        lineStart_ = at_;
    }

    void SkipBlanks(std::size_t& at) const {
        while (At(at) == ' ' || At(at) == '\t') {
            ++at;
        }
    }

    // A line that starts a table: "[" or "[[", blanks, then a key, "]" or the text's end.
    void CheckHeader() const {
        std::size_t at = at_;
        SkipBlanks(at);
        if (At(at) != '[') {
            return;
        }
        const std::size_t afterBracket = ++at;
        SkipBlanks(at);
        const bool arrayOfTables = at == afterBracket && At(at) == '[';
        if (arrayOfTables) {
            ++at;
            SkipBlanks(at);
        }
        const char next = At(at);
        const bool sound = at >= text_.size() || StartsAKey(next) || next == ']' ||
                           (next == '[' && !arrayOfTables);
        if (!sound) {
            RefuseHere(at, std::string(NamedTable) + ", not " +
                               ShortQuote(WithoutBlanks(source_.Line(line_))));
        }
    }

    // Names the key whose line holds the character, where the line starts with one.
    [[noreturn]] void RefuseOtherThanAsciiAt(std::size_t at) const {
        const std::string_view line = source_.Line(line_);
        if (const auto statement = StatementOfLine(line); statement && statement->HasEquals) {
            RefuseHere(at, FullKeyOf(source_, line_, *statement) +
                               " may hold ASCII characters only (others may stand in comments), "
                               "not " +
                               ShortQuote(statement->Value));
        }
        RefuseHere(at, "only comments may hold characters other than ASCII, not " +
                           ShortQuote(WithoutBlanks(line)));
    }

    void RefuseOtherThanAscii(std::size_t at) const {
        if (static_cast<unsigned char>(At(at)) >= 0x80) {
            RefuseOtherThanAsciiAt(at);
        }
    }

    // One step outside strings and comments: a comment runs to the line's end, a string to
    // its closing quotes.
    void Step() {
        const char c = text_[at_];
        if (c == '#') {
            // Stops on the comment's last character so that the increment below leaves at_ on the
            // newline, or at the end, for Check's loop.
            while (At(at_ + 1) != '\n' && at_ + 1 < text_.size()) {
                ++at_;
            }
            ++at_;
            return;
        }
        if (c == '"' || c == '\'') {
            String(c);
            return;
        }
        RefuseOtherThanAscii(at_);
        ++at_;
    }

    // A basic or literal string, on one line or, opened by three quotes, on several: it ends at
    // the first run of three quotes or more, as the reader ends it.
    void String(char quote) {
        const bool multiLine = At(at_ + 1) == quote && At(at_ + 2) == quote;
        at_ += multiLine ? 3 : 1;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\\' && quote == '"') {
                // The character after the backslash is where toml++ looks for blanks, so it is
                // refused there unless it is ASCII.
                RefuseOtherThanAscii(at_ + 1);
                if (At(at_ + 1) == '\n') {
                    ++at_;
                    NextLine();
                    continue;
                }
                at_ += 2;
                continue;
            }
            // A single-line string is left at its newline for Check's loop to handle.
            if (c == '\n') {
                if (!multiLine) {
                    return; // the reader refuses it
                }
                NextLine();
                continue;
            }
            // A single quote ends a one-line string; a multi-line string needs a run of three
            // quotes, and the whole run is consumed.
            if (c == quote && (!multiLine || (At(at_ + 1) == quote && At(at_ + 2) == quote))) {
                while (At(at_) == quote) {
                    ++at_;
                }
                return;
            }
            RefuseOtherThanAscii(at_);
            ++at_;
        }
    }

    std::string_view text_;
    const PlanText& source_;
    std::string_view name_;
    // The scan position, the offset where the current line starts, and its 1-based line number.
    std::size_t at_ = 0;
    std::size_t lineStart_ = 0;
    std::uint32_t line_ = 1;
};

// The screen runs first; any parse error toml++ raises is reworded by RefuseUnreadLine at the
// error's place, which never returns, so no value is needed after the catch.
toml::table ParseToml(std::string_view text, const PlanText& source, std::string_view name) {
    TextScreen(text, source, name).Check();
    try {
        return toml::parse(text, name);
    } catch (const toml::parse_error& error) {
        RefuseUnreadLine(name, source, error.source().begin.line, error.source().begin.column,
                         error.description());
    }
}

// 11, 12 and 13 take "th" whatever their last digit; for example 1 gives "1st", 22 gives "22nd"
// and 13 gives "13th".
std::string OrdinalText(int n) {
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : last == 1                      ? "st"
                         : last == 2                      ? "nd"
                         : last == 3                      ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

// For example 2026-12-17 reads "17 December 2026".
std::string DateInWords(const CivilDate& date) {
    return std::to_string(date.Day) + " " +
           std::string(MonthNames[static_cast<std::size_t>(date.Month - 1)]) + " " +
           std::to_string(date.Year);
}

// "5 seconds", "1 minute", "90 seconds", "2 minutes".
std::string DurationInWords(std::int32_t seconds) {
    const bool minutes = seconds % 60 == 0;
    const std::int32_t count = minutes ? seconds / 60 : seconds;
    return std::to_string(count) + (minutes ? " minute" : " second") + (count == 1 ? "" : "s");
}

// Adds "s" to the unit for any count but 1.
std::string CountOf(std::int32_t count, std::string_view unit) {
    return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

// A one-month period is told by its day of the month, such as "from the 1st of each month"; any
// other length reads like "a period of 2 weeks, counted from 1 December 2026".
std::string PeriodInWords(const std::optional<PlanPeriod>& period) {
    if (!period) {
        return "a period";
    }
    if (period->Unit == PeriodUnit::Months && period->Count == 1) {
        return "a period, from the " + OrdinalText(period->Starts.Day) + " of each month";
    }
    const std::string_view unit = period->Unit == PeriodUnit::Months  ? "month"
                                  : period->Unit == PeriodUnit::Weeks ? "week"
                                                                      : "day";
    return "a period of " + CountOf(period->Count, unit) + ", counted from " +
           DateInWords(period->Starts);
}

// "Monday to Friday", "Monday, Wednesday and Friday", "Every day".
std::string DaysInWords(const std::array<bool, 7>& days) {
    if (std::all_of(days.begin(), days.end(), [](bool d) { return d; })) {
        return "Every day";
    }
    std::vector<std::string> items;
    for (std::size_t first = 0; first < days.size();) {
        if (!days[first]) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last + 1 < days.size() && days[last + 1]) {
            ++last;
        }
        if (last - first >= 2) {
            items.push_back(std::string(DayNames[first]) + " to " + std::string(DayNames[last]));
        } else {
            for (std::size_t day = first; day <= last; ++day) {
                items.emplace_back(DayNames[day]);
            }
        }
        first = last + 1;
    }
    std::string words = items.front();
    for (std::size_t i = 1; i < items.size(); ++i) {
        words += (i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return words;
}

// "a minute", "a second", "per 30 seconds", "per 2 minutes".
std::string PerBlockInWords(std::int32_t blockSeconds) {
    if (blockSeconds == 60) {
        return "a minute";
    }
    if (blockSeconds == 1) {
        return "a second";
    }
    return "per " + DurationInWords(blockSeconds);
}

// For example, 30 gives "block of 30 seconds".
std::string BlockInWords(std::int32_t blockSeconds) {
    return blockSeconds == 60  ? "minute"
           : blockSeconds == 1 ? "second"
                               : "block of " + DurationInWords(blockSeconds);
}

// A band's end at "24:00" reads back as "24:00", as minutes / 60 gives 24; 8:30 in the morning
// gives "08:30".
std::string ClockText(std::int64_t msOfDay) {
    const std::int64_t minutes = msOfDay / MsPerMinute;
    return ZeroPadded(minutes / 60, 2) + ":" + ZeroPadded(minutes % 60, 2);
}

// Nothing while the phone is not watched, as then nothing of it happens.
std::string PhoneInWords(const PhoneSwitches& phone) {
    if (!phone.Watch) {
        return "";
    }
    return std::string(" The phone's answered ") + (phone.Incoming ? "" : "outgoing ") +
           "calls are timed by themselves" + (phone.Ask ? "" : " and logged without asking") + ".";
}

// Written in the form PeriodLength reads back, such as "3 weeks" or "1 month".
std::string LengthText(const PlanPeriod& period) {
    const std::string_view unit = period.Unit == PeriodUnit::Months  ? "month"
                                  : period.Unit == PeriodUnit::Weeks ? "week"
                                                                     : "day";
    return CountOf(period.Count, unit);
}

} // namespace

PlanError::PlanError(std::string_view file, PlanPlace place, std::string_view what)
    : VokError(std::string(file) + ":" + std::to_string(place.Line) + ":" +
               std::to_string(place.Column) + ": " + std::string(what)),
      place_(place) {}

// The PlanText lets refusals quote the written text and find lines, and every refusal carries the
// given name.
Plan ParsePlan(std::string_view text, std::string_view name) {
    const PlanText source(text);
    const toml::table table = ParseToml(text, source, name);
    TableReader root(name, source, table, "");
    return PlanOfTable(root, PlanSource::File);
}

void RefuseLongerThanAPlan(std::size_t bytes) {
    if (bytes > MostPlanBytes) {
        throw PlanError(std::string(PlanFileName) + ": a plan file is at most " +
                        std::to_string(MostPlanBytes) + " bytes long");
    }
}

// A missing file gives nullopt, which PlanOfFileText turns into the built-in plan. Any other path
// must be a regular file, so a folder or device is refused before it is read. Errors from reading
// come out as PlanFileError, and one already of that kind is passed on as it is.
std::optional<std::string> ReadPlanText(const std::string& path) {
    std::string text;
    try {
        if (!NameExists(path)) {
            return std::nullopt;
        }
        // A folder or a device holds no plan, and a device might never end.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            throw FileError(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            throw PlanFileError(NotRegularFileError(path), true);
        }
        InputFile file(path); // refuses a FIFO put in the file's place meanwhile
        char buffer[4096];
        while (const std::size_t got = file.Read(buffer, sizeof buffer)) {
            // The size is checked before the chunk is appended, so the text never grows past
            // MostPlanBytes.
            RefuseLongerThanAPlan(text.size() + got);
            text.append(buffer, got);
        }
    } catch (const PlanFileError&) {
        throw;
    } catch (const NotRegularFileError& error) {
        throw PlanFileError(error, true);
    } catch (const FileError& error) {
        throw PlanFileError(error);
    }
    return text;
}

// No file text means the built-in Plan, unread and unchecked.
Plan PlanOfFileText(const std::optional<std::string>& text) {
    return text ? ParsePlan(*text, PlanFileName) : Plan{};
}

Plan ReadPlanFile(const std::string& path) {
    return PlanOfFileText(ReadPlanText(path));
}

// Builds a sentence-by-sentence summary: the allowance and period, the rates by band, then blocks,
// minimum and free time, the warning, the cue, the panel icon, and the phone switches. The
// minimum, free time and cue sentences are left out when they do not apply. With no peak day, one
// rate is told for all times.
std::string PlanInWords(const Plan& plan) {
    const std::string perBlock = PerBlockInWords(plan.BlockSeconds);
    std::string words =
        std::to_string(plan.Allowance) + " Voks " + PeriodInWords(plan.Period) + ". ";
    const bool anyPeak =
        std::any_of(plan.PeakDays.begin(), plan.PeakDays.end(), [](bool d) { return d; });
    if (anyPeak) {
        words += DaysInWords(plan.PeakDays) + " " + ClockText(plan.PeakFromMs) + "\u2013" +
                 ClockText(plan.PeakToMs) + ": " + CountOf(plan.PeakUnits, "Vok") + " " + perBlock +
                 "; otherwise " + std::to_string(plan.OffPeakUnits) + " " + perBlock + ". ";
    } else {
        words += CountOf(plan.OffPeakUnits, "Vok") + " " + perBlock + " at all times. ";
    }
    words += "Every started " + BlockInWords(plan.BlockSeconds) + " is charged. ";
    if (plan.MinimumSeconds > 0) {
        words += "A charged call counts as at least " + DurationInWords(plan.MinimumSeconds) + ". ";
    }
    if (plan.FreeSeconds > 0) {
        words += "Calls shorter than " + DurationInWords(plan.FreeSeconds) + " are free. ";
    }
    words += "Warning below " + std::to_string(plan.WarnBelow) + " left.";
    if (plan.CueSecondsBefore) {
        words += " A sound " + DurationInWords(*plan.CueSecondsBefore) + " before each next Vok.";
    }
    if (!plan.Tray) {
        words += " No panel icon.";
    }
    words += PhoneInWords(plan.Phone);
    return words;
}

// Writes the tariff as one inline table in the syntax ParsePlanLine reads: every field is always
// written, and the period and cue only when present. Tray and phone are never written. An empty
// days list is written as [], which reads back as no peak days.
std::string PlanLineText(const Tariff& plan) {
    std::string days;
    for (std::size_t day = 0; day < plan.PeakDays.size(); ++day) {
        if (plan.PeakDays[day]) {
            days += (days.empty() ? "\"" : ", \"") + std::string(DayKeys[day]) + "\"";
        }
    }
    std::string line = "{allowance = " + std::to_string(plan.Allowance) +
                       ", warn_below = " + std::to_string(plan.WarnBelow) + ", peak = {days = [" +
                       days + "], from = \"" + ClockText(plan.PeakFromMs) + "\", to = \"" +
                       ClockText(plan.PeakToMs) + "\", units = " + std::to_string(plan.PeakUnits) +
                       "}, offpeak = {units = " + std::to_string(plan.OffPeakUnits) +
                       "}, blocks = {seconds = " + std::to_string(plan.BlockSeconds) +
                       ", minimum_seconds = " + std::to_string(plan.MinimumSeconds) +
                       ", free_seconds = " + std::to_string(plan.FreeSeconds) + "}";
    if (plan.Period) {
        line += ", period = {starts = " + IsoDateText(plan.Period->Starts) + ", length = \"" +
                LengthText(*plan.Period) + "\"}";
    }
    if (plan.CueSecondsBefore) {
        line += ", cue = {seconds_before = " + std::to_string(*plan.CueSecondsBefore) + "}";
    }
    return line + "}";
}

// Control characters, newlines among them, are refused first, so the line stays one line. It is
// then read with the file's checks as the value of a key "plan", and any refusal from that parse
// is reworded as not a plan line.
Tariff ParsePlanLine(std::string_view line) {
    // The line is an inline table: read it as the value of one key, with the file's checks.
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            throw PlanError("a plan line holds a control character");
        }
    }
    // Places in refusals from the table's own keys refer to this wrapped text, which is named
    // "plan".
    const std::string text = "plan = " + std::string(line);
    const PlanText source(text);
    const auto notAPlanLine = [&line] {
        return PlanError("a plan line must be one inline table, not " + ShortQuote(line));
    };
    toml::table table;
    try {
        table = ParseToml(text, source, "plan");
    } catch (const PlanError&) {
        throw notAPlanLine(); // a file's words would name a key "plan" no file has
    }
    // A line that parses but is no inline table, such as a number, is refused here.
    const toml::table* inner = table["plan"].as_table();
    if (inner == nullptr) {
        throw notAPlanLine();
    }
    // The prefix is empty, so keys are named as in a file, such as "peak.units".
    TableReader root("plan", source, *inner, "");
    return PlanOfTable(root, PlanSource::Line);
}

// The ranges named in the template's comments are the ones the readers above accept; the [period],
// [cue] and [phone] tables are commented out.
std::string PlanTemplateText() {
    return R"(# Vok Timer's plan: the allowance, rates and charge blocks of your contract.
# Every key may be left out; the values below are the built-in plan's, which counts
# exactly as the program does without this file. Lines starting with # are comments.

# Units in one period, from 1 to 1000000.
allowance = 600
# The main window warns and beeps when fewer units than this are left (0 to the allowance).
warn_below = 10
# The program's icon on the desktop's panel, where there is one; false leaves it off, as the
# --no-tray option does. Read when the program starts and at every count of the log.
tray = true

# The band the main window calls "Daytime". A timed call started at "from" or at "to" to
# the second is Daytime; a call entered by hand is Daytime when it starts after "from" and
# no later than "to". "from" must be earlier than "to"; "to" may be "24:00".
[peak]
days = ["Mon", "Tue", "Wed", "Thu", "Fri"]
from = "08:00"
to = "18:00"
units = 2          # units each started block costs, 1 to 1000

# Every other time: the band the main window calls "Evening".
[offpeak]
units = 1

# How calls are charged. Each started block costs its band's units; a block counts once its
# first full second has passed, and the whole call counts. A call entered by hand is charged
# as its minutes times 60 seconds.
[blocks]
seconds = 60          # 1 to 3600: 1 is per-second billing
minimum_seconds = 0   # a charged call counts as at least this long
free_seconds = 0      # a call shorter than this costs nothing

# The billing period, for the program's period dates. Leave it out to have none.
# "length" is "1 month", "N months", "N weeks" or "N days". A monthly period starting on the
# 29th to the 31st ends on the last day of shorter months.
# [period]
# starts = 2026-12-01
# length = "1 month"

# A short sound during a timed call, this many seconds (1 to 59) before the next Vok is
# charged, so that the call can end in time. Hush does not silence it; leave it out for none.
# [cue]
# seconds_before = 10

# Calls timed by themselves: with watch = true the program times the phone stack's calls
# (ModemManager, GNOME Calls) from their answer to their end, as Start and Stop would.
# incoming = false leaves answered incoming calls untimed; ask = false logs a watched call's
# entry without asking, as if Yes were answered.
# [phone]
# watch = false
# incoming = true
# ask = true
)";
}

} // namespace vok
