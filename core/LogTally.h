// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CheckedArithmetic.h"
#include "core/Errors.h"
#include "core/IntegerText.h"
#include "core/LogLines.h"
#include "core/Plan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vok {

// Where a line that cannot be counted lies: its file (empty for a text read from memory) and
// its number from 1, as the export numbers lines. The tally gives it to the error the line
// raised, which keeps its own type and text: the window reports the text alone.
class LogLinePlace {
public:
    explicit LogLinePlace(std::int64_t line) : line_(line) {}
    virtual ~LogLinePlace() = default;

    std::int64_t Line() const { return line_; }
    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }

private:
    std::int64_t line_;
    std::string file_;
};

// An error raised by the line at a place.
template <class Error> class LogLineError : public Error, public LogLinePlace {
public:
    LogLineError(const Error& error, std::int64_t line) : Error(error), LogLinePlace(line) {}
};

// An error's text with the place of its line in front when it has one, as a compiler writes
// it: "voklog.txt:5: 'oops' is not a valid integer value".
std::string MessageWithPlace(const VokError& error);

// The first word of a line: the characters before its first space, when there are any.
std::optional<std::string_view> FirstWord(std::string_view line);

// Whether a line asks to silence the low-allowance warning: "hush" in any letter case.
bool AsksForHush(std::string_view line);

namespace detail {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The units a line counts: its first word as an integer. A line with no first word, or
// "Voks", counts none and is not counted.
[[gnu::always_inline]] inline std::int32_t UnitsOfLine(std::string_view line, bool& counted) {
    // Nearly every line starts with one to three decimal digits and a space: read those with
    // no branch on how many there are, which would be hard to predict.
    counted = true;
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
        counted = false;
        return 0;
    }
    return IntegerText(*word);
}

// Whether a whole chunk may hold "hush" in any letter case (see LogTally.cpp).
bool ChunkMayAskForHush(std::string_view chunk);

// A line's place in a text fed in chunks: whether it lies in the chunk, or was put together
// from the ends of chunks before.
inline bool LiesIn(std::string_view line, std::string_view chunk) {
    const std::less<const char*> before;
    return !before(line.data(), chunk.data()) && before(line.data(), chunk.data() + chunk.size());
}

} // namespace detail

// Adds up the units of a log, line by line or as its text comes in chunks. Whatever reads the
// log's lines for their units reads them here, so that it counts as the tally does.
class LogTally {
public:
    // Applies the hush rule, then the count rule: a first word other than "Voks" must be an
    // integer. Raises ConversionError (ArithmeticError only past the 64-bit range) as a
    // LogLineError with the line's number; lines before keep their effect.
    void AddLine(std::string_view line);

    // Adds the lines of the next chunk of a text, split as the log's lines are; false once
    // byte 26 has ended the text. Raises as AddLine.
    bool Feed(std::string_view chunk);
    // Ends the text: adds a last line that had no line break.
    void Finish();

    // As Feed and Finish, and passes every line read on, once it is counted, to
    // onLine(std::string_view line, std::int64_t number, std::optional<std::int32_t> units):
    // its number from 1, and its units when it counts (a first word other than "Voks").
    template <class OnLine> bool Feed(std::string_view chunk, OnLine&& onLine);
    template <class OnLine> void Finish(OnLine&& onLine);

    std::int64_t Sum() const { return sum_; }
    bool HushSeen() const { return hushSeen_; }
    // The allowance less the sum; raises ArithmeticError when that is outside the 32-bit range.
    std::int32_t VoksLeft(std::int32_t allowance = Plan{}.Allowance) const;

    // What the plain tally passes its lines on to: nothing, and it numbers no lines.
    struct NoReader {
        void operator()(std::string_view, std::int64_t, std::optional<std::int32_t>) const {}
    };

private:
    template <class OnLine> void Count(std::string_view line, bool mayAskForHush, OnLine& onLine);
    // Raises the error being handled again with the number of the line that raised it.
    [[noreturn]] void RethrowAtLine() const;

    LogLineSplitter splitter_;
    std::int64_t sum_ = 0;
    std::int64_t lines_ = 0; // the lines counted, the last one's number
    bool hushSeen_ = false;
};

// Called for every line of a log; a call for each costs the file tally 7.5 % more instructions.
template <class OnLine>
[[gnu::always_inline]] inline void LogTally::Count(std::string_view line, bool mayAskForHush,
                                                   OnLine& onLine) {
    ++lines_; // before the line can fail: its error names it
    if (mayAskForHush && !hushSeen_ && AsksForHush(line)) {
        hushSeen_ = true;
    }
    bool counted = false;
    const std::int32_t units = detail::UnitsOfLine(line, counted);
    sum_ = CheckedAdd(sum_, std::int64_t{units});
    if constexpr (!std::is_same_v<std::remove_cvref_t<OnLine>, NoReader>) {
        onLine(line, lines_, counted ? std::optional<std::int32_t>(units) : std::nullopt);
    }
}

template <class OnLine> bool LogTally::Feed(std::string_view chunk, OnLine&& onLine) {
    const bool chunkMayAskForHush = !hushSeen_ && detail::ChunkMayAskForHush(chunk);
    // Inlined into the splitter's loop, as Count is into it: one function for the whole chunk.
    const auto onEachLine = [ this, chunk, chunkMayAskForHush, &onLine ](std::string_view line)
        __attribute__((always_inline)) {
        // A line that runs past its chunk was put together elsewhere: look at it in full.
        Count(line, chunkMayAskForHush || !detail::LiesIn(line, chunk), onLine);
    };
    try {
        return splitter_.Feed(chunk, onEachLine);
    } catch (...) {
        RethrowAtLine();
    }
}

template <class OnLine> void LogTally::Finish(OnLine&& onLine) {
    try {
        splitter_.Finish([this, &onLine](std::string_view line) { Count(line, true, onLine); });
    } catch (...) {
        RethrowAtLine();
    }
}

// Runs readFile, which reads the file at path; an error at one of its lines is given the
// file's name.
template <class ReadFile>
decltype(auto) NamingTheFileOfABadLine(const std::string& path, ReadFile&& readFile) {
    try {
        return readFile();
    } catch (LogLinePlace& place) {
        place.SetFile(path);
        throw;
    }
}

// Tallies the file at path into tally, passing its lines on as LogTally::Feed does. Raises
// FileError, and as LogTally with the file named; the tally keeps what the lines before the
// failure did.
template <class OnLine>
void TallyFileLines(const std::string& path, LogTally& tally, OnLine&& onLine) {
    NamingTheFileOfABadLine(path, [&path, &tally, &onLine] {
        ForEachChunk(
            path, [&tally, &onLine](std::string_view chunk) { return tally.Feed(chunk, onLine); });
        tally.Finish(onLine);
    });
}

// Tallies the log at path, which must exist, for a reader that must not create it: a missing or
// unreadable log raises FileError ("File not found" for a missing one). Sets hushed when a line
// asks for it. The units left are counted by the plan beside the log (the built-in plan when
// there is no plan file), read first: a bad one raises as ReadPlanFile and counts nothing.
std::int32_t TallyExistingLog(const std::string& path, bool& hushed);

// The units of a log's lines, and how many bytes of its text were read (up to its first byte
// 26): what was appended past them was not counted.
struct LogSum {
    std::int64_t Sum = 0;
    std::int64_t BytesRead = 0;
};

// As TallyExistingLog, without a plan: the sum alone.
LogSum SumExistingLog(const std::string& path, bool& hushed);

// An allowance less a log's sum; raises ArithmeticError outside the 32-bit range.
std::int32_t VoksLeftOf(std::int64_t sum, std::int32_t allowance);

// A log's tally, the plan it was counted by, and how many bytes of its text it read (up to its
// first byte 26): what was appended past them was not counted.
struct TalliedLog {
    std::int32_t VoksLeft = 0;
    std::int64_t BytesRead = 0;
    Plan InEffect;
};

// As TallyExistingLog, with the plan and the bytes read.
TalliedLog TallyExistingLogBytes(const std::string& path, bool& hushed);

// Tallies the log at path. When no file of that name exists, calls warnMissing, creates the
// log with the header and tallies that; if creating it fails, returns nullopt and says
// nothing. Something that took the name while the warning was up is tallied as found. Sets
// hushed when a line asks for it, also when a later line fails. Any other failure raises (a
// log that exists but cannot be read is left as it is).
std::optional<std::int32_t> TallyLogFile(const std::string& path, std::string_view header,
                                         const std::function<void()>& warnMissing, bool& hushed);

// As TallyLogFile, with the plan the log was counted by.
std::optional<TalliedLog> CountLogFile(const std::string& path, std::string_view header,
                                       const std::function<void()>& warnMissing, bool& hushed);

} // namespace vok
