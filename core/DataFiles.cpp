// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataFiles.h"

namespace vok {

// Copy 1 gets no number and any copy above 1 adds "-copy" before the suffix, so copy 2 of
// 2026-12-31 is "voklog-2026-12-31-2.txt"; a copy of 0 or less is named as copy 1.
std::string HistoryFileName(const CivilDate& day, int copy) {
    std::string name = std::string(HistoryFilePrefix) + IsoDateText(day);
    if (copy > 1) {
        name += "-" + std::to_string(copy);
    }
    return name + std::string(HistoryFileSuffix);
}

// An empty folder stays empty, so the paths are relative to the working folder; "data" and "data/"
// both become "data/".
DataFiles::DataFiles(std::string_view folder) : root_(folder) {
    if (!root_.empty() && !root_.ends_with('/')) {
        root_ += '/';
    }
}

// Everything up to and including the last slash is the folder: "a/b/voklog.txt" gives "a/b/", and
// a bare name gives the working folder.
DataFiles DataFiles::BesideLog(std::string_view logPath) {
    const auto slash = logPath.rfind('/');
    return DataFiles(slash == std::string_view::npos ? std::string_view()
                                                     : logPath.substr(0, slash + 1));
}

} // namespace vok
