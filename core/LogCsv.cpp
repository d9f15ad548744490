// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogCsv.h"

#include "core/AtomicFileWrite.h"
#include "core/LogByDay.h"
#include "core/LogEntry.h"
#include "core/LogHistory.h"
#include "core/LogReset.h"
#include "core/PastPeriods.h"

#include <array>
#include <charconv>

namespace vok {

namespace {

// Bytes gathered before they are passed on.
constexpr std::size_t CsvPieceSize = 64 * 1024;

// The length of the UTF-8 sequence at the start of text, or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string Utf8FromLatin1(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

void AppendNumber(std::string& out, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void AppendPadded(std::string& out, int value, int width) {
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto length = static_cast<int>(end - digits.data());
    if (length < width) {
        out.append(static_cast<std::size_t>(width - length), '0');
    }
    out.append(digits.data(), static_cast<std::size_t>(length));
}

void AppendIsoDate(std::string& out, const CivilDate& date) {
    AppendPadded(out, date.Year, 4);
    out += '-';
    AppendPadded(out, date.Month, 2);
    out += '-';
    AppendPadded(out, date.Day, 2);
}

void AppendIsoTime(std::string& out, std::int64_t msOfDay) {
    const auto seconds = static_cast<int>(msOfDay / MsPerSecond);
    AppendPadded(out, seconds / 3600, 2);
    out += ':';
    AppendPadded(out, seconds / 60 % 60, 2);
    out += ':';
    AppendPadded(out, seconds % 60, 2);
}

std::string_view KindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Timed:
        return "timed";
    case EntryKind::Entered:
        return "entered";
    case EntryKind::Undated:
        break;
    }
    return "undated";
}

void AppendRow(std::string& out, const CountedLine& line, std::string_view fileField) {
    const bool dated = line.Kind != EntryKind::Undated;
    if (dated) {
        AppendIsoDate(out, line.Date);
    }
    out += ',';
    if (dated && line.StartMs) {
        AppendIsoDate(out, line.Date);
        out += 'T';
        AppendIsoTime(out, *line.StartMs);
    }
    out += ',';
    out += KindName(line.Kind);
    out += ',';
    if (dated) {
        AppendNumber(out, line.LengthMs / MsPerSecond);
    }
    out += ',';
    AppendNumber(out, line.Units);
    out += ',';
    AppendNumber(out, line.Number);
    out += ',';
    out += fileField;
    out += "\r\n";
}

// Rows gathered into pieces of about CsvPieceSize bytes.
class CsvPieces {
public:
    explicit CsvPieces(const std::function<void(std::string_view)>& out) : out_(out) {
        text_.reserve(CsvPieceSize + 1024);
    }
    std::string& Text() { return text_; }
    void PassOnWhenFull() {
        if (text_.size() >= CsvPieceSize) {
            PassOn();
        }
    }
    void PassOn() {
        if (!text_.empty()) {
            out_(text_);
            text_.clear();
        }
    }

private:
    const std::function<void(std::string_view)>& out_;
    std::string text_;
};

} // namespace

std::vector<CsvSource> LogCsvSources(bool withHistory) {
    std::vector<CsvSource> sources;
    if (withHistory) {
        const std::string folder(HistoryFolderName);
        const std::string oldLog(DefaultOldLogFileName);
        const std::vector<std::string> files = HistoryFiles(folder);
        if (!OldLogIsArchived(oldLog, files)) {
            sources.push_back({oldLog, oldLog});
        }
        for (const std::string& file : files) {
            sources.push_back({file, file});
        }
    }
    sources.push_back({std::string(DefaultLogFileName), std::string(DefaultLogFileName)});
    return sources;
}

std::string CsvField(std::string_view text) {
    std::string field = IsUtf8(text) ? std::string(text) : Utf8FromLatin1(text);
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

void WriteLogCsv(const std::vector<CsvSource>& sources, const CivilDate& today,
                 const std::function<void(std::string_view)>& out) {
    // The plain tally: only the lines' counting can fail, not the units left of a long log.
    for (const CsvSource& source : sources) {
        LogTally tally;
        TallyFileLines(source.Path, tally,
                       [](std::string_view, std::int64_t, std::optional<std::int32_t>) {});
    }
    CsvPieces pieces(out);
    pieces.Text() += CsvHeaderRow;
    for (const CsvSource& source : sources) {
        const std::string fileField = CsvField(source.Name);
        ReadCountedLines(source.Path, today, [&pieces, &fileField](const CountedLine& line) {
            AppendRow(pieces.Text(), line, fileField);
            pieces.PassOnWhenFull();
        });
    }
    pieces.PassOn();
}

void WriteLogCsvFile(const std::string& path, const std::vector<CsvSource>& sources,
                     const CivilDate& today) {
    std::string text;
    WriteLogCsv(sources, today, [&text](std::string_view piece) { text.append(piece); });
    ReplaceFileContents(path, text);
}

} // namespace vok
