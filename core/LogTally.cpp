// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogTally.h"

#include "core/CheckedArithmetic.h"
#include "core/DataFiles.h"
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

namespace detail {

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

} // namespace detail

namespace {

constexpr LogTally::NoReader IgnoreLine;

} // namespace

void LogTally::AddLine(std::string_view line) {
    try {
        Count(line, true, IgnoreLine);
    } catch (...) {
        RethrowAtLine();
    }
}

void LogTally::RethrowAtLine() const {
    try {
        throw;
    } catch (const LogLinePlace&) {
        throw; // placed already, by a tally of its own
    } catch (const ConversionError& error) {
        throw LogLineError<ConversionError>(error, lines_);
    } catch (const ArithmeticError& error) {
        throw LogLineError<ArithmeticError>(error, lines_);
    }
}

std::string MessageWithPlace(const VokError& error) {
    const auto* place = dynamic_cast<const LogLinePlace*>(&error);
    if (place == nullptr || place->File().empty()) {
        return error.Message();
    }
    return place->File() + ":" + std::to_string(place->Line()) + ": " + error.Message();
}

bool LogTally::Feed(std::string_view chunk) {
    return Feed(chunk, IgnoreLine);
}

void LogTally::Finish() {
    Finish(IgnoreLine);
}

// The sum may lie outside the 32-bit range on its way (a large credit after a large figure);
// only the units left must fit.
std::int32_t LogTally::VoksLeft(std::int32_t allowance) const {
    return VoksLeftOf(sum_, allowance);
}

std::int32_t VoksLeftOf(std::int64_t sum, std::int32_t allowance) {
    return CheckedNarrow(CheckedSub(std::int64_t{allowance}, sum));
}

// A line that fails leaves the hush of the lines before it in force.
LogSum SumExistingLog(const std::string& path, bool& hushed) {
    LogTally tally;
    LogSum log;
    try {
        NamingTheFileOfABadLine(path, [&path, &tally, &log] {
            ForEachChunk(path, [&tally, &log](std::string_view chunk) {
                const bool more = tally.Feed(chunk, IgnoreLine);
                // Only the text counts: an entry placed before the byte 26 after this read took
                // the place of bytes read here.
                log.BytesRead += static_cast<std::int64_t>(
                    more ? chunk.size() : chunk.substr(0, chunk.find(EndOfText)).size());
                return more;
            });
            tally.Finish(IgnoreLine);
        });
    } catch (...) {
        hushed = hushed || tally.HushSeen();
        throw;
    }
    hushed = hushed || tally.HushSeen();
    log.Sum = tally.Sum();
    return log;
}

TalliedLog TallyExistingLogBytes(const std::string& path, bool& hushed) {
    TalliedLog log;
    log.InEffect = ReadPlanFile(DataFiles::BesideLog(path).PlanPath());
    const LogSum sum = SumExistingLog(path, hushed);
    log.VoksLeft = VoksLeftOf(sum.Sum, log.InEffect.Allowance);
    log.BytesRead = sum.BytesRead;
    return log;
}

std::int32_t TallyExistingLog(const std::string& path, bool& hushed) {
    return TallyExistingLogBytes(path, hushed).VoksLeft;
}

std::optional<TalliedLog> CountLogFile(const std::string& path, std::string_view header,
                                       const std::function<void()>& warnMissing, bool& hushed) {
    if (NameExists(path)) {
        return TallyExistingLogBytes(path, hushed);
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
    return TallyExistingLogBytes(path, hushed);
}

std::optional<std::int32_t> TallyLogFile(const std::string& path, std::string_view header,
                                         const std::function<void()>& warnMissing, bool& hushed) {
    const std::optional<TalliedLog> count = CountLogFile(path, header, warnMissing, hushed);
    return count ? std::optional(count->VoksLeft) : std::nullopt;
}

} // namespace vok
