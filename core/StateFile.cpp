// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StateFile.h"

#include "core/AtomicFileWrite.h"
#include "core/Errors.h"
#include "core/LogFile.h"

#include <cerrno>
#include <charconv>

namespace vok {

namespace {

// ParseStateFile refuses any text whose first line is not exactly this.
constexpr std::string_view VersionLine = "VokTimer state 1";
constexpr std::string_view AnsweredName = "newPeriodAnswered";
constexpr std::string_view PaceNoticeName = "paceNoticeDay";
// Far more than this release writes; a larger file is none of its own.
constexpr std::size_t MostStateBytes = 64 * 1024;

// from_chars alone would take "-1" and stop at "12a"; the added checks refuse a sign, an empty
// text and trailing bytes, and a value too large for int gives nullopt.
std::optional<int> Number(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// yyyy-mm-dd
std::optional<CivilDate> ReadDateValue(std::string_view text) {
    // The width is fixed, so a year of other than four digits or a one-digit month is refused;
    // IsRealDate then refuses a day that the month does not have.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = Number(text.substr(0, 4));
    const auto month = Number(text.substr(5, 2));
    const auto day = Number(text.substr(8, 2));
    if (!year || !month || !day || !IsRealDate(*year, *month, *day)) {
        return std::nullopt;
    }
    return CivilDate{*year, *month, *day};
}

ConversionError NotAStateFile(const std::string& path) {
    return ConversionError(FormatMessage("'%s' is not a valid state file", path));
}

// The text's lines without their line ends (CR LF, or LF alone as an editor may save it).
std::vector<std::string_view> Lines(std::string_view text) {
    // A final line end adds no empty line: "a\r\nb" and "a\r\nb\r\n" both give two lines, and an
    // empty text gives none.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace

std::string StateFileText(const ProgramState& state) {
    std::string text{VersionLine};
    text += LineEnd;
    // An unset date writes no line, so reading the text back leaves it unset again.
    const auto add = [&text](std::string_view name, const std::optional<CivilDate>& date) {
        if (date) {
            text.append(name).append("=").append(IsoDateText(*date)).append(LineEnd);
        }
    };
    add(AnsweredName, state.NewPeriodAnswered);
    add(PaceNoticeName, state.PaceNoticeDay);
    // Unknown lines are written after the known ones, in the order they were read, so a round trip
    // through this release keeps them.
    for (const std::string& line : state.OtherLines) {
        text.append(line).append(LineEnd);
    }
    return text;
}

ProgramState ParseStateFile(std::string_view text, const std::string& path) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != VersionLine) {
        throw NotAStateFile(path);
    }
    ProgramState state;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t equals = line.find('=');
        // Blank lines are skipped rather than kept, so writing the state back drops them.
        if (line.empty()) {
            continue;
        }
        // A line with no "=", or with nothing before it, makes the whole file invalid.
        if (equals == std::string_view::npos || equals == 0) {
            throw NotAStateFile(path);
        }
        const std::string_view name = line.substr(0, equals);
        // Picks the field that a known name fills; when a name is repeated, its later line
        // overwrites the earlier one.
        std::optional<CivilDate>* date = name == AnsweredName     ? &state.NewPeriodAnswered
                                         : name == PaceNoticeName ? &state.PaceNoticeDay
                                                                  : nullptr;
        if (date == nullptr) {
            // An unknown name is kept as the whole line, so duplicates of it are all kept.
            state.OtherLines.emplace_back(line);
            continue;
        }
        *date = ReadDateValue(line.substr(equals + 1));
        if (!*date) {
            throw NotAStateFile(path);
        }
    }
    return state;
}

ProgramState ReadStateFile(const std::string& path) {
    // Held in an optional so that it can be opened inside the try block and read after it.
    std::optional<InputFile> file;
    try {
        file.emplace(path);
    } catch (const FileError& error) {
        // Only a missing file means that nothing is noted; any other open failure, such as a
        // refused permission, is raised again.
        if (error.ErrorNumber() == ENOENT) {
            return {}; // nothing noted yet
        }
        throw;
    }
    // Reads one byte past the limit, so a file of exactly MostStateBytes is accepted and a larger
    // one is found without being read whole.
    const std::string text = file->ReadUpTo(MostStateBytes + 1);
    if (text.size() > MostStateBytes) {
        throw NotAStateFile(path);
    }
    return ParseStateFile(text, path);
}

void WriteStateFile(const std::string& path, const ProgramState& state) {
    ReplaceFileContents(path, StateFileText(state));
}

} // namespace vok
