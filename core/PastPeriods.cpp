// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PastPeriods.h"

#include "core/CheckedArithmetic.h"
#include "core/DataFiles.h"
#include "core/Errors.h"
#include "core/LogByDay.h"
#include "core/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <sys/stat.h>
#include <tuple>

namespace vok {

namespace {

// False for an empty view, so a copy part of just "-" is refused; only ASCII digits pass, which
// keeps signs and spaces away from the from_chars calls below.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a history file's name puts it: its day ("2026-12-31") and its copy of that day.
struct HistoryPlace {
    std::string Day;
    std::int64_t Copy = 1;
    // The defaulted comparison orders by Day, then Copy. Day is zero-padded fixed-width digits, so
    // text order is date order, and a name with no copy part takes Copy 1 and sorts before its
    // "-2".
    friend auto operator<=>(const HistoryPlace&, const HistoryPlace&) = default;
};

// A name the resets give: "voklog-", yyyy-mm-dd, optionally "-" and a copy number, ".txt".
std::optional<HistoryPlace> PlaceOfName(std::string_view name) {
    constexpr std::string_view Prefix = HistoryFilePrefix;
    constexpr std::string_view Suffix = HistoryFileSuffix;
    static constexpr std::size_t DayLength = 10;
    // At least ten characters lie between prefix and suffix once this passes, so day[4], day[7]
    // and the substrings below stay within the view.
    if (name.size() < Prefix.size() + DayLength + Suffix.size() || !name.starts_with(Prefix) ||
        !name.ends_with(Suffix)) {
        return std::nullopt;
    }
    name.remove_prefix(Prefix.size());
    name.remove_suffix(Suffix.size());
    const std::string_view day = name.substr(0, DayLength);
    if (!AllDigits(day.substr(0, 4)) || day[4] != '-' || !AllDigits(day.substr(5, 2)) ||
        day[7] != '-' || !AllDigits(day.substr(8, 2))) {
        return std::nullopt;
    }
    HistoryPlace place{std::string(day)};
    const std::string_view copy = name.substr(DayLength);
    if (copy.empty()) {
        return place;
    }
    // What follows the day must be "-" and digits: "-2" gives Copy 2, "-007" gives 7, and a number
    // past the int64 range makes from_chars fail, so the name is not taken as a history file.
    if (copy.front() != '-' || !AllDigits(copy.substr(1)) ||
        std::from_chars(copy.data() + 1, copy.data() + copy.size(), place.Copy).ec != std::errc()) {
        return std::nullopt;
    }
    return place;
}

// The units a summary line gives ("Voks Used = 130"), which may pass the 32-bit range.
std::optional<std::int64_t> SummaryUnits(std::string_view line) {
    static constexpr std::string_view Prefix = "Voks Used = ";
    if (!line.starts_with(Prefix)) {
        return std::nullopt;
    }
    line.remove_prefix(Prefix.size());
    std::int64_t units = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), units);
    // The whole rest must be one number: trailing spaces or text leave end short of the line's end
    // and the line is no summary.
    if (error != std::errc() || end != line.data() + line.size()) {
        return std::nullopt;
    }
    return units;
}

std::optional<off_t> SizeOf(const std::string& path) {
    struct stat info {};
    // Nothing when stat fails or the path is something other than a regular file, such as a
    // directory.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info.st_size;
}

void AddCall(PastPeriod& period, const CountedLine& line) {
    // Undated lines add to no figure here. The first dated line sets both First and Last; later
    // ones only widen them, compared as day numbers.
    if (line.Kind == EntryKind::Undated) {
        return;
    }
    period.First = period.First && DaysFromCivil(*period.First) <= DaysFromCivil(line.Date)
                       ? period.First
                       : line.Date;
    period.Last = period.Last && DaysFromCivil(*period.Last) >= DaysFromCivil(line.Date)
                      ? period.Last
                      : line.Date;
    ++period.Calls;
    period.TotalCallMs = CheckedAdd(period.TotalCallMs, line.LengthMs);
    period.LongestCallMs = std::max(period.LongestCallMs, line.LengthMs);
}

} // namespace

std::vector<std::string> HistoryFiles(const std::string& historyFolder) {
    DIR* folder = ::opendir(historyFolder.c_str());
    if (folder == nullptr) {
        if (errno == ENOENT) {
            return {};
        }
        throw FileError(errno);
    }
    std::vector<std::pair<HistoryPlace, std::string>> found;
    // readdir returns null both at the end and on error, so errno is cleared first and saved right
    // after the loop, before closedir can change it.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (const auto place = PlaceOfName(entry->d_name)) {
            found.emplace_back(*place, historyFolder + "/" + entry->d_name);
        }
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0) {
        throw FileError(error);
    }
    // Sorting by HistoryPlace rather than by name puts "-10" after "-2", and the plain day name
    // before its copies.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& [place, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

bool OldLogIsArchived(const std::string& oldLogPath, const std::vector<std::string>& historyFiles) {
    const auto size = SizeOf(oldLogPath);
    if (!size) {
        // With no regular file to compare, the answer is whether the name is absent, so a name
        // held by a directory is not archived.
        return !NameExists(oldLogPath);
    }
    std::optional<std::string> oldLog;
    // The newest copy is the likeliest.
    for (auto file = historyFiles.rbegin(); file != historyFiles.rend(); ++file) {
        // Sizes are compared first; the old log is read only once some size matches, and kept for
        // the candidates after it.
        if (SizeOf(*file) != size) {
            continue;
        }
        try {
            if (!oldLog) {
                oldLog = WholeFileBytes(oldLogPath);
            }
            // A FileError from either read skips this candidate; if it came from the old log,
            // oldLog stays empty and the next size match tries reading it again.
            if (WholeFileBytes(*file) == *oldLog) {
                return true;
            }
        } catch (const FileError&) {
            // One that cannot be read holds no copy that can be shown.
        }
    }
    return false;
}

PastPeriod ReadPastPeriod(const std::string& path, const CivilDate& today) {
    PastPeriod period;
    period.Path = path;
    try {
        LogTally tally;
        TallyFileLines(path, tally,
                       [&period, &today](std::string_view line, std::int64_t number,
                                         std::optional<std::int32_t> units) {
                           if (units) {
                               AddCall(period, ReadCountedLine(line, number, *units, today));
                           } else if (const auto summary = SummaryUnits(line)) {
                               period.Summary = summary;
                           }
                       });
        period.CountedUnits = tally.Sum();
    } catch (const VokError& error) {
        // A fresh PastPeriod drops whatever figures were gathered before the error.
        PastPeriod failed;
        failed.Path = path;
        failed.Error = error.Message();
        return failed;
    }
    return period;
}

std::vector<PastPeriod> ReadPastPeriods(const std::string& historyFolder,
                                        const std::string& oldLogPath, const CivilDate& today) {
    std::vector<PastPeriod> periods;
    std::vector<std::string> files;
    try {
        files = HistoryFiles(historyFolder);
    } catch (const FileError& error) {
        // The folder's path stands for the failed entry; files stays empty, so the old log is
        // checked against nothing and, when it exists as a regular file, listed as not archived.
        PastPeriod failed;
        failed.Path = historyFolder;
        failed.Error = error.Message();
        periods.push_back(failed);
    }
    // Walks HistoryFiles' oldest-first list backwards, so the newest period comes first.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        periods.push_back(ReadPastPeriod(*file, today));
    }
    if (!OldLogIsArchived(oldLogPath, files)) {
        periods.push_back(ReadPastPeriod(oldLogPath, today));
        // Set after the read, so it holds for the old log's entry even when that read failed.
        periods.back().Archived = false;
    }
    return periods;
}

} // namespace vok
