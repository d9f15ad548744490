// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogTally.h"

#include "core/CheckedArithmetic.h"
#include "core/Errors.h"
#include "core/IntegerText.h"

#include <functional>

namespace vok {

std::optional<std::string_view> FirstWord(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0) {
        return std::nullopt;
    }
    return line.substr(0, space);
}

bool AsksForHush(std::string_view line) {
    // Look for each 'h' or 'H' and test the three bytes after it.
    for (std::size_t i = 0; i + 4 <= line.size(); ++i) {
        if ((line[i] | 0x20) == 'h' && (line[i + 1] | 0x20) == 'u' && (line[i + 2] | 0x20) == 's' &&
            (line[i + 3] | 0x20) == 'h') {
            return true;
        }
    }
    return false;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The units a line counts: its first word as an integer, nothing for "Voks" or no first word.
inline std::int32_t UnitsOfLine(std::string_view line) {
    // Nearly every line starts with one to three decimal digits and a space: read those with
    // no branch on how many there are, which would be hard to predict.
    if (line.size() >= 4) {
        const int d0 = IsDigit(line[0]);
        const int d1 = d0 & IsDigit(line[1]);
        const int d2 = d1 & IsDigit(line[2]);
        const auto digits = static_cast<std::size_t>(d0 + d1 + d2);
        if (digits > 0 && line[digits] == ' ') {
            const int v0 = line[0] - '0';
            const int v1 = d1 != 0 ? v0 * 10 + (line[1] - '0') : v0;
            return d2 != 0 ? v1 * 10 + (line[2] - '0') : v1;
        }
    }
    const auto word = FirstWord(line);
    if (!word || *word == "Voks") {
        return 0;
    }
    return IntegerText(*word);
}

// Whether a whole chunk may hold "hush" in any letter case: when its "sh" is missing, none
// of the lines that lie in the chunk needs a look of its own. The "sh" pair is rare in logs
// (unlike the "h" and "u" of "Thu"), and fixed-size blocks of byte-wide flags let the compiler
// vectorize the test.
bool ChunkMayAskForHush(std::string_view chunk) {
    static constexpr std::size_t Block = 512;
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    std::size_t at = 0;
    for (; at + Block + 1 <= chunk.size(); at += Block) {
        unsigned char found = 0;
        for (std::size_t i = at; i < at + Block; ++i) {
            found |= static_cast<unsigned char>(((bytes[i] | 0x20) == 's') &
                                                ((bytes[i + 1] | 0x20) == 'h'));
        }
        if (found != 0) {
            return true;
        }
    }
    // The rest in full, from the "hu" of any "sh" the blocks did not reach.
    return AsksForHush(chunk.substr(at >= 2 ? at - 2 : 0));
}

} // namespace

// Called for every line of a log; a call for each costs the file tally 7.5 % more instructions.
[[gnu::always_inline]] inline void LogTally::Count(std::string_view line, bool mayAskForHush) {
    if (mayAskForHush && !hushSeen_ && AsksForHush(line)) {
        hushSeen_ = true;
    }
    sum_ = CheckedAdd(sum_, std::int64_t{UnitsOfLine(line)});
}

void LogTally::AddLine(std::string_view line) {
    Count(line, true);
}

bool LogTally::Feed(std::string_view chunk) {
    const bool chunkMayAskForHush = !hushSeen_ && ChunkMayAskForHush(chunk);
    return splitter_.Feed(chunk, [this, chunk, chunkMayAskForHush](std::string_view line) {
        // A line that runs past its chunk was put together elsewhere: look at it in full.
        const std::less<const char*> before;
        const bool inChunk =
            !before(line.data(), chunk.data()) && before(line.data(), chunk.data() + chunk.size());
        Count(line, chunkMayAskForHush || !inChunk);
    });
}

void LogTally::Finish() {
    splitter_.Finish([this](std::string_view line) { Count(line, true); });
}

// The sum may lie outside the 32-bit range on its way (a large credit after a large figure);
// only the units left must fit.
std::int32_t LogTally::VoksLeft(std::int32_t allowance) const {
    return CheckedNarrow(CheckedSub(std::int64_t{allowance}, sum_));
}

// A line that fails leaves the hush of the lines before it in force.
LogCount CountExistingLog(const std::string& path, bool& hushed) {
    LogCount count{ReadPlanFile(PlanPathBeside(path)), 0};
    LogTally tally;
    try {
        ForEachChunk(path, [&tally](std::string_view chunk) { return tally.Feed(chunk); });
        tally.Finish();
    } catch (...) {
        hushed = hushed || tally.HushSeen();
        throw;
    }
    hushed = hushed || tally.HushSeen();
    count.VoksLeft = tally.VoksLeft(count.InEffect.Allowance);
    return count;
}

std::int32_t TallyExistingLog(const std::string& path, bool& hushed) {
    return CountExistingLog(path, hushed).VoksLeft;
}

std::optional<LogCount> CountLogFile(const std::string& path, std::string_view header,
                                     const std::function<void()>& warnMissing, bool& hushed) {
    if (NameExists(path)) {
        return CountExistingLog(path, hushed);
    }
    warnMissing();
    try {
        // A log put back while the warning was up is tallied as found, never emptied.
        if (CreateLogIfMissing(path, header)) {
            InputFile{path};
        }
    } catch (const FileError&) {
        return std::nullopt;
    }
    return CountExistingLog(path, hushed);
}

std::optional<std::int32_t> TallyLogFile(const std::string& path, std::string_view header,
                                         const std::function<void()>& warnMissing, bool& hushed) {
    const std::optional<LogCount> count = CountLogFile(path, header, warnMissing, hushed);
    return count ? std::optional(count->VoksLeft) : std::nullopt;
}

} // namespace vok
