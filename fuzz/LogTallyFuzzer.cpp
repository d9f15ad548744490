// SPDX-License-Identifier: GPL-3.0-or-later
// The log's lines and tally over arbitrary bytes. The same bytes are tallied from a file, line
// by line and in arbitrary chunks through LogTally, and by a plain reference here; their lines
// are also split in arbitrary chunks. Every way must give the same lines, units left, hush and
// error. The log read by day counts the same lines and sum. Each text is tried once as it is and
// once behind neutral lines, so that the boundaries the file tally looks at its bytes by fall
// inside the text.

#include "FuzzTarget.h"
#include "ReferenceInteger.h"
#include "core/CheckedArithmetic.h"
#include "core/Errors.h"
#include "core/LogByDay.h"
#include "core/LogLines.h"
#include "core/LogTally.h"
#include "core/Plan.h"

#include <algorithm>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vok::fuzz {
namespace {

using Lines = std::vector<std::string>;

// What a tally ends with: the units left, or the error that stopped it.
struct Outcome {
    std::optional<std::int32_t> VoksLeft;
    std::string Error;
    bool Hushed = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string ErrorOf(const ConversionError& error) {
    return std::string("conversion: ") + error.Message();
}

std::string ErrorOf(const ArithmeticError& error) {
    return std::string("arithmetic: ") + error.Message();
}

// The lines read plainly: byte 26 ends the text, a CR ends a line and an LF right after it is
// skipped, and a last line needs no line break.
Lines ReferenceLines(std::string_view text) {
    text = text.substr(0, text.find(EndOfText));
    Lines lines;
    while (!text.empty()) {
        const auto cr = text.find('\r');
        lines.emplace_back(text.substr(0, cr));
        if (cr == std::string_view::npos) {
            break;
        }
        text.remove_prefix(cr + 1);
        if (!text.empty() && text.front() == '\n') {
            text.remove_prefix(1);
        }
    }
    return lines;
}

bool ReferenceAsksForHush(std::string_view line) {
    std::string lower(line);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower.find("hush") != std::string::npos;
}

// The tally as a sum in 64 bits; only the units left must fit in 32 bits.
Outcome ReferenceTally(const Lines& lines) {
    Outcome outcome;
    std::int64_t sum = 0;
    for (const std::string& line : lines) {
        outcome.Hushed = outcome.Hushed || ReferenceAsksForHush(line);
        const auto space = line.find(' ');
        if (space == std::string::npos || space == 0 || line.compare(0, space, "Voks") == 0) {
            continue;
        }
        const std::string word = line.substr(0, space);
        const auto units = ReferenceInteger(word);
        if (!units) {
            const std::string message = "'" + word + "' is not a valid integer value";
            outcome.Error = "conversion: " + message;
            return outcome;
        }
        sum += *units;
    }
    const std::int64_t left = Plan{}.Allowance - sum;
    if (left < INT32_MIN || left > INT32_MAX) {
        outcome.Error = ErrorOf(ArithmeticError());
        return outcome;
    }
    outcome.VoksLeft = static_cast<std::int32_t>(left);
    return outcome;
}

// What a LogTally ends with once add has given it its text.
template <class Add> Outcome TallyOutcome(Add&& add) {
    LogTally tally;
    Outcome outcome;
    try {
        add(tally);
        outcome.VoksLeft = tally.VoksLeft();
    } catch (const ConversionError& error) {
        outcome.Error = ErrorOf(error);
    } catch (const ArithmeticError& error) {
        outcome.Error = ErrorOf(error);
    }
    outcome.Hushed = tally.HushSeen();
    return outcome;
}

Outcome TallyLineByLine(const Lines& lines) {
    return TallyOutcome([&lines](LogTally& tally) {
        for (const std::string& line : lines) {
            tally.AddLine(line);
        }
    });
}

// Passes the text to feed in chunks of random sizes, mostly small, until feed returns false.
template <class Feed>
void FeedInChunks(std::string_view text, std::minstd_rand& random, Feed&& feed) {
    std::uniform_int_distribution<std::size_t> smallChunk(0, 9);
    std::uniform_int_distribution<std::size_t> largeChunk(10, 4096);
    bool open = true;
    while (open && !text.empty()) {
        const std::size_t wanted = random() % 4 != 0 ? smallChunk(random) : largeChunk(random);
        const std::size_t size = std::min(wanted, text.size());
        open = feed(text.substr(0, size));
        text.remove_prefix(size);
    }
}

// The lines a splitter passes on when the text comes in chunks.
Lines SplitInChunks(std::string_view text, std::minstd_rand& random) {
    Lines lines;
    const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LogLineSplitter splitter;
    FeedInChunks(text, random,
                 [&](std::string_view chunk) { return splitter.Feed(chunk, onLine); });
    splitter.Finish(onLine);
    return lines;
}

// The tally of the text fed in chunks, whose bounds the search for "hush" must see across.
Outcome TallyInChunks(std::string_view text, std::minstd_rand& random) {
    return TallyOutcome([text, &random](LogTally& tally) {
        FeedInChunks(text, random, [&tally](std::string_view chunk) { return tally.Feed(chunk); });
        tally.Finish();
    });
}

// A file of the fuzzer's own, in memory, reached through a path.
class LogInMemory {
public:
    LogInMemory() : fd_(::memfd_create("voklog", MFD_CLOEXEC)) {
        Require(fd_ >= 0, "a file in memory can be made");
    }
    ~LogInMemory() { ::close(fd_); }
    LogInMemory(const LogInMemory&) = delete;
    LogInMemory& operator=(const LogInMemory&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    void Hold(std::string_view text) {
        Require(::ftruncate(fd_, 0) == 0, "the file in memory can be emptied");
        Require(::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
                "the file in memory takes the text");
    }

private:
    int fd_;
};

Outcome TallyFile(const LogInMemory& log) {
    Outcome outcome;
    try {
        const auto warnMissing = [] { Require(false, "a log that exists is not missing"); };
        outcome.VoksLeft = TallyLogFile(log.Path(), "header", warnMissing, outcome.Hushed);
        Require(outcome.VoksLeft.has_value(), "a log that exists is tallied");
    } catch (const ConversionError& error) {
        outcome.Error = ErrorOf(error);
    } catch (const ArithmeticError& error) {
        outcome.Error = ErrorOf(error);
    }
    return outcome;
}

// The log read by day: its counted lines are in order, each the line of that number with the
// units of its first word, and their units add up to its sum. Its outcome, hush aside, is the
// tally's.
Outcome ReadByDay(const LogInMemory& log, const Lines& lines, bool hushed) {
    Outcome outcome;
    outcome.Hushed = hushed; // reading by day looks for no hush
    try {
        const LogByDay byDay = ReadLogByDay(log.Path(), CivilDate{2026, 12, 16});
        std::int64_t units = 0;
        std::int64_t number = 0;
        for (const CountedLine& line : byDay.Lines) {
            Require(line.Number > number && line.Number <= static_cast<std::int64_t>(lines.size()),
                    "counted lines come in the file's order");
            number = line.Number;
            const std::string& text = lines[static_cast<std::size_t>(number - 1)];
            Require(ReferenceInteger(text.substr(0, text.find(' '))) == line.Units,
                    "a counted line's units are its first word");
            Require(line.Kind != EntryKind::Undated || (line.LengthMs == 0 && !line.StartMs),
                    "an undated line has no start or length");
            units += line.Units;
        }
        Require(units == byDay.Sum, "the counted lines' units add up to the sum");
        outcome.VoksLeft = CheckedNarrow(CheckedSub(std::int64_t{Plan{}.Allowance}, byDay.Sum));
    } catch (const ConversionError& error) {
        outcome.Error = ErrorOf(error);
    } catch (const ArithmeticError& error) {
        outcome.Error = ErrorOf(error);
    }
    return outcome;
}

Lines FileLines(const LogInMemory& log) {
    Lines lines;
    ForEachLine(log.Path(), [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Lines that count nothing and ask for no hush, ending in a line break; at least two bytes.
std::string NeutralLines(std::size_t size) {
    std::string lines(size, 'x');
    for (std::size_t end = 1022; end + 2 <= size; end += 1024) {
        lines[end] = '\r';
        lines[end + 1] = '\n';
    }
    lines[size - 2] = '\r';
    lines[size - 1] = '\n';
    return lines;
}

// Where a text behind neutral lines starts: mostly at the end of the first 512-byte block the
// tally scans a file chunk in for "sh", sometimes at the end of the last such block of a 64 KiB
// chunk, or at the end of the chunk. The 64 KiB in front make a run slow, hence "sometimes".
std::size_t BoundaryBehindNeutralLines(std::minstd_rand& random) {
    constexpr std::size_t Block = 512;
    switch (random() % 8) {
    case 0:
        return LogChunkSize;
    case 1:
        return LogChunkSize - Block;
    default:
        return Block;
    }
}

Outcome CheckAllWaysAgree(std::string_view text, std::minstd_rand& random) {
    const Lines lines = ReferenceLines(text);
    Require(SplitInChunks(text, random) == lines, "the splitter finds the lines in any chunks");
    static LogInMemory log;
    log.Hold(text);
    Require(FileLines(log) == lines, "the lines of a file are the lines of its text");
    const Outcome expected = ReferenceTally(lines);
    Require(TallyLineByLine(lines) == expected, "LogTally agrees with the reference tally");
    Require(TallyInChunks(text, random) == expected, "LogTally fed in chunks agrees too");
    Require(TallyFile(log) == expected, "the tally of the file agrees with the reference tally");
    Require(ReadByDay(log, lines, expected.Hushed) == expected,
            "the log read by day counts as the tally does");
    return expected;
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    using namespace vok::fuzz;
    const std::string_view text = TextOf(data, size);
    std::minstd_rand random(static_cast<std::uint32_t>(std::hash<std::string_view>()(text)));
    const Outcome alone = CheckAllWaysAgree(text, random);
    // The same text behind neutral lines, with a boundary inside it or at either end.
    const std::size_t boundary = BoundaryBehindNeutralLines(random);
    const std::size_t into = std::uniform_int_distribution<std::size_t>(0, size)(random);
    if (into + 2 <= boundary) {
        const std::string behind = NeutralLines(boundary - into) + std::string(text);
        Require(CheckAllWaysAgree(behind, random) == alone, "neutral lines before change nothing");
    }
    return 0;
}
