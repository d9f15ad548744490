// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"

#include "core/AtomicFileWrite.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <unistd.h>
#include <vector>

namespace vok {

namespace {

constexpr std::string_view Magic = "VokTimer call 1";
constexpr char Separator = '\t';
constexpr std::size_t FieldCount = 8;
// A record is one short line; anything much longer is not one.
constexpr std::size_t MostRecordBytes = 4096;

const std::string& Keepable(const std::string& text) {
    if (HoldsControlByte(text)) {
        throw ConversionError(FormatMessage("'%s' cannot be kept in the call record", text));
    }
    return text;
}

std::string Padded(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = line.find(Separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(at + 1);
    }
}

// A whole decimal number of at most the given digits, no sign; nullopt otherwise.
std::optional<std::int64_t> Digits(std::string_view text, std::size_t most = 18) {
    if (text.empty() || text.size() > most) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+') {
        return std::nullopt;
    }
    return value;
}

std::optional<DateTime> ParseIso(std::string_view text) {
    // yyyy-mm-ddThh:nn:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = Digits(text.substr(0, 4), 4);
    const auto month = Digits(text.substr(5, 2), 2);
    const auto day = Digits(text.substr(8, 2), 2);
    const auto hours = Digits(text.substr(11, 2), 2);
    const auto minutes = Digits(text.substr(14, 2), 2);
    const auto seconds = Digits(text.substr(17, 2), 2);
    if (!year || !month || !day || !hours || !minutes || !seconds ||
        !IsRealDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)) ||
        *hours > 23 || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    const CivilDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    return DateTime::FromParts(date, *hours * MsPerHour + *minutes * MsPerMinute +
                                         *seconds * MsPerSecond);
}

std::optional<Band> BandNamed(std::string_view name) {
    for (const Band band : {Band::Evening, Band::Daytime}) {
        if (name == BandName(band)) {
            return band;
        }
    }
    return std::nullopt;
}

std::string_view WithoutLineEnd(std::string_view text) {
    if (text.ends_with(LineEnd)) {
        text.remove_suffix(LineEnd.size());
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string ReadSmallFile(const std::string& path) {
    InputFile file(path);
    std::string text(MostRecordBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::size_t read = file.Read(text.data() + got, text.size() - got);
        if (read == 0) {
            break;
        }
        got += read;
    }
    text.resize(got);
    return text;
}

} // namespace

std::string IsoDateTimeText(const DateTime& moment) {
    const CivilDate date = moment.Date();
    const std::int64_t seconds = moment.MsOfDay() / MsPerSecond;
    return Padded(date.Year, 4) + "-" + Padded(date.Month, 2) + "-" + Padded(date.Day, 2) + "T" +
           Padded(seconds / 3600, 2) + ":" + Padded(seconds / 60 % 60, 2) + ":" +
           Padded(seconds % 60, 2);
}

std::string CallRecordText(const CallRecord& record) {
    std::string line(Magic);
    for (const std::string& field :
         {IsoDateTimeText(record.Start), Keepable(record.Day), Keepable(record.Date),
          Keepable(record.StartTime), std::string(BandName(record.Rate)),
          std::to_string(record.MonotonicStartMs), std::to_string(record.ElapsedMs)}) {
        line.append(1, Separator).append(field);
    }
    return line.append(LineEnd);
}

CallRecord ParseCallRecord(std::string_view text, std::string_view name) {
    const auto invalid = [name] {
        return ConversionError(FormatMessage("'%s' is not a valid call record", name));
    };
    const std::string_view line = WithoutLineEnd(text);
    if (line.size() > MostRecordBytes) {
        throw invalid();
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != FieldCount || fields[0] != Magic ||
        std::any_of(fields.begin(), fields.end(), HoldsControlByte)) {
        throw invalid();
    }
    const auto start = ParseIso(fields[1]);
    const auto monotonicStart = Digits(fields[6]);
    const auto elapsed = Digits(fields[7]);
    const auto rate = BandNamed(fields[5]);
    if (!start || !monotonicStart || !elapsed || !rate) {
        throw invalid();
    }
    return {*start,
            std::string(fields[2]),
            std::string(fields[3]),
            std::string(fields[4]),
            *rate,
            *monotonicStart,
            *elapsed};
}

void WriteCallRecord(const std::string& path, const CallRecord& record) {
    ReplaceFileContents(path, CallRecordText(record));
}

std::optional<CallRecord> ReadCallRecord(const std::string& path) {
    if (!NameExists(path)) {
        return std::nullopt;
    }
    return ParseCallRecord(ReadSmallFile(path), path);
}

void RemoveCallRecord(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw FileError(errno);
    }
}

} // namespace vok
