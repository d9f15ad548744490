// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogSplit.h"

#include "core/CheckedArithmetic.h"
#include "core/LogByDay.h"
#include "core/LogLines.h"
#include "core/LogTally.h"

#include <cstring>
#include <functional>
#include <vector>

namespace vok {

namespace {

// A line's byte offset in the log's text, and whether it stays in the new period's log.
struct LineStart {
    std::size_t Offset = 0;
    bool Keep = false;
};

} // namespace

SplitLog SplitLogAt(std::string_view bytes, const std::optional<CivilDate>& keepFrom,
                    const CivilDate& today) {
    SplitLog split;
    // The text ends at byte 26; what follows it closes with the period as it stands.
    const void* stop = std::memchr(bytes.data(), EndOfText, bytes.size());
    const std::size_t end =
        stop != nullptr ? static_cast<std::size_t>(static_cast<const char*>(stop) - bytes.data())
                        : bytes.size();
    const std::int64_t todayNumber = DaysFromCivil(today);
    const std::optional<std::int64_t> firstKept =
        keepFrom ? std::optional(DaysFromCivil(*keepFrom)) : std::nullopt;
    // One entry per line the tally reads, in its order; the loop after the tally cuts the text at
    // these offsets.
    std::vector<LineStart> starts;
    const auto onLine = [&](std::string_view line, std::int64_t number,
                            std::optional<std::int32_t> units) {
        // A last line without a line end is handed over as a copy: it ends the text.
        const std::less<const char*> before;
        // A last line passed as a copy lies outside bytes, so its offset is taken from end: its
        // bytes are the line.size() bytes before it. With end 100 and a copied "5 x", the offset
        // is 97.
        const bool inside =
            !before(line.data(), bytes.data()) && !before(bytes.data() + end, line.data());
        LineStart start{inside ? static_cast<std::size_t>(line.data() - bytes.data())
                               : end - line.size(),
                        false};
        if (units) {
            const CountedLine read = ReadCountedLine(line, number, *units, today);
            if (read.Kind != EntryKind::Undated) {
                const std::int64_t day = DaysFromCivil(read.Date);
                // Nothing stays without keepFrom, since an empty firstKept fails this test.
                start.Keep = firstKept && day >= *firstKept;
                // Entries dated after today never set LastClosingDay, so a mistyped future date
                // cannot become the closing day.
                if (!start.Keep && day <= todayNumber &&
                    (!split.LastClosingDay || day > DaysFromCivil(*split.LastClosingDay))) {
                    split.LastClosingDay = read.Date;
                }
            }
            // Undated counted lines always close, so their units go into ClosingSum.
            if (!start.Keep) {
                split.ClosingSum = CheckedAdd(split.ClosingSum, std::int64_t{*units});
            }
        }
        starts.push_back(start);
    };
    LogTally tally;
    tally.Feed(bytes, onLine);
    tally.Finish(onLine);
    split.Sum = tally.Sum();
    std::size_t closedTo = 0; // the closing part holds every byte before this not kept
    // Each kept line runs from its offset to the next line's, taking its line end with it. With
    // lines at 0, 10 and 25, end 40 and only the second kept, Kept is bytes 10 to 25 and Closing
    // is bytes 0 to 10 and 25 onward.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t from = starts[i].Offset;
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1].Offset : end;
        if (starts[i].Keep) {
            split.Closing.append(bytes.substr(closedTo, from - closedTo));
            split.Kept.append(bytes.substr(from, to - from));
            closedTo = to;
        }
    }
    // The tail after the last kept line, including all bytes after byte 26, closes.
    split.Closing.append(bytes.substr(closedTo));
    return split;
}

} // namespace vok
