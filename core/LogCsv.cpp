// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogCsv.h"

#include "core/AtomicFileWrite.h"
#include "core/LogByDay.h"
#include "core/PastPeriods.h"
#include "core/ZeroPadded.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vok {

namespace {

// Bytes gathered before they are passed on.
constexpr std::size_t CsvPieceSize = 64 * 1024;

// The length of the UTF-8 sequence at the start of text, or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
    // text must not be empty; IsUtf8 calls this only while text remains.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 (overlong two-byte leads), F5 and above, and a lone continuation byte 80-BF all
    // fall to the final branch and give 0.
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
    // A sequence cut off by the end of text counts as invalid.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        // Only the second byte has a narrowed range. After E0 it must be A0-BF, so E0 9F BF fails,
        // while E1 80 80 passes.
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

// Each byte becomes the code point of the same value: 0xE9 gives C0|3 = C3, then 80|29 = A9.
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

// One row's fields before the file's, written straight into a buffer: the export writes a
// row for every line of the log.
class RowText {
public:
    void Number(std::int64_t value) {
        // to_chars stops at the buffer's end. Char, Text and Padded write with no bound and depend
        // on the row's fixed fields fitting in 160 bytes.
        at_ = std::to_chars(at_, buffer_.data() + buffer_.size(), value).ptr;
    }
    void Char(char c) { *at_++ = c; }
    void Text(std::string_view text) { at_ = std::copy(text.begin(), text.end(), at_); }
    void Padded(std::int64_t value, std::size_t width) { at_ = PutZeroPadded(at_, value, width); }
    void IsoDate(const CivilDate& date) {
        // Clamping keeps the year within the four padded digits.
        const int year = std::clamp(date.Year, 0, 9999); // a date read has at most four digits
        Padded(year, 4);
        Char('-');
        Padded(date.Month, 2);
        Char('-');
        Padded(date.Day, 2);
    }
    void IsoTime(std::int64_t msOfDay) {
        // 45,296,000 ms is 45,296 seconds: 45296/3600 = 12, 45296/60%60 = 34 and 45296%60 = 56,
        // giving "12:34:56".
        const std::int64_t seconds = msOfDay / MsPerSecond;
        Padded(seconds / 3600, 2);
        Char(':');
        Padded(seconds / 60 % 60, 2);
        Char(':');
        Padded(seconds % 60, 2);
    }
    std::string_view View() const {
        return {buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data())};
    }

private:
    // Two dates, a time, a kind and three 64-bit numbers fit with room to spare.
    std::array<char, 160> buffer_{};
    char* at_ = buffer_.data();
};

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

// Fields follow CsvHeaderRow. An undated line leaves date, start and seconds empty. The start
// repeats the date before 'T'. An entered call of 5 minutes shows 300 seconds.
void AppendRow(std::string& out, const CountedLine& line, std::string_view fileField) {
    RowText row;
    const bool dated = line.Kind != EntryKind::Undated;
    if (dated) {
        row.IsoDate(line.Date);
    }
    row.Char(',');
    if (dated && line.StartMs) {
        row.IsoDate(line.Date);
        row.Char('T');
        row.IsoTime(*line.StartMs);
    }
    row.Char(',');
    row.Text(KindName(line.Kind));
    row.Char(',');
    if (dated) {
        row.Number(line.LengthMs / MsPerSecond);
    }
    row.Char(',');
    row.Number(line.Units);
    row.Char(',');
    row.Number(line.Number);
    row.Char(',');
    // The file field goes straight into out, outside the fixed buffer, since its length has no
    // bound.
    out.append(row.View());
    out.append(fileField);
    out.append("\r\n");
}

// Rows gathered into pieces of about CsvPieceSize bytes.
class CsvPieces {
public:
    explicit CsvPieces(const std::function<void(std::string_view)>& out) : out_(out) {
        // The extra 1024 bytes leave room for the row appended before the size check.
        text_.reserve(CsvPieceSize + 1024);
    }
    std::string& Text() { return text_; }
    void PassOnWhenFull() {
        // The check comes after a whole row, so a piece may pass CsvPieceSize but never splits a
        // row.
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
    // Only a reference is held, so out must outlive the CsvPieces. In WriteLogCsv both live within
    // the one call.
    const std::function<void(std::string_view)>& out_;
    std::string text_;
};

} // namespace

std::vector<CsvSource> LogCsvSources(bool withHistory, const DataFiles& files) {
    // Rows name their file as it stands in the data folder.
    const auto source = [&files](const std::string& path) {
        // The name is the path with its first Root().size() characters dropped.
        return CsvSource{path, path.substr(files.Root().size())};
    };
    std::vector<CsvSource> sources;
    if (withHistory) {
        const std::string oldLog = files.OldLogPath();
        const std::vector<std::string> history = HistoryFiles(files.HistoryPath());
        // The old log is left out once a history file holds it, so its lines do not appear twice.
        if (!OldLogIsArchived(oldLog, history)) {
            sources.push_back(source(oldLog));
        }
        for (const std::string& file : history) {
            sources.push_back(source(file));
        }
    }
    // The working log always comes last, with or without history.
    sources.push_back(source(files.LogPath()));
    return sources;
}

std::string CsvField(std::string_view text) {
    // The test covers the whole text: one byte that is not valid UTF-8 makes every byte of the
    // field read as Latin-1.
    std::string field = IsUtf8(text) ? std::string(text) : Utf8FromLatin1(text);
    // Quoting happens only for a comma, quote, CR or LF: a,b becomes "a,b", and say "hi" becomes
    // "say ""hi""".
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
    // The header starts the first piece and is passed on with the first rows.
    pieces.Text() += CsvHeaderRow;
    for (const CsvSource& source : sources) {
        const std::string fileField = CsvField(source.Name);
        ReadCountedLines(source.Path, today, [&pieces, &fileField](const CountedLine& line) {
            AppendRow(pieces.Text(), line, fileField);
            pieces.PassOnWhenFull();
        });
    }
    // The remainder is passed on, so a log with no counted lines still gives the header alone.
    pieces.PassOn();
}

void WriteLogCsvFile(const std::string& path, const std::vector<CsvSource>& sources,
                     const CivilDate& today) {
    std::string text;
    // The whole CSV is gathered in memory before ReplaceFileContents writes it, so a raise while
    // reading leaves the file untouched.
    WriteLogCsv(sources, today, [&text](std::string_view piece) { text.append(piece); });
    ReplaceFileContents(path, text);
}

} // namespace vok
