// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogHistory.h"

#include "core/AtomicFileWrite.h"
#include "core/BillingPeriod.h"
#include "core/DataFiles.h"
#include "core/Errors.h"
#include "core/LogLines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace {

// More copies of one day than anyone makes by hand: past that, something is wrong.
constexpr int MostCopiesOfADay = 10'000;

// True when it had to be made.
bool MakeFolderIfMissing(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        throw FileError(errno);
    }
    return false;
}

// Writes the copy under the first free name; its path.
std::string PlaceCopy(const PeriodHistory& history, const std::string& logPath,
                      std::string_view summary, const std::optional<std::string_view>& closing) {
    const std::filesystem::path folder(history.Folder);
    TemporaryFile copy((folder / "voklog").string());
    copy.KeepModeOf(logPath);
    if (closing) {
        copy.Write(*closing);
    } else {
        // Every byte, also any after byte 26: the copy is the log as the old log keeps it.
        ForEachChunk(logPath, [&copy](std::string_view chunk) {
            copy.Write(chunk);
            return true;
        });
    }
    copy.Write(summary);
    copy.FlushAndClose();
    for (int number = 1; number <= MostCopiesOfADay; ++number) {
        const std::string path = (folder / HistoryFileName(history.Day, number)).string();
        if (copy.PlaceAsNew(path)) {
            return path;
        }
    }
    throw FileError(EEXIST);
}

} // namespace

CivilDate HistoryFileDay(const CivilDate& resetDay, const Tariff& plan,
                         const std::optional<CivilDate>& lastEntryDay) {
    if (!plan.Period) {
        return resetDay;
    }
    return PeriodContaining(*plan.Period, lastEntryDay.value_or(resetDay)).Last;
}

KeptPeriod KeepInHistory(const PeriodHistory& history, const std::string& logPath,
                         std::string_view summary, const std::optional<std::string_view>& closing) {
    KeptPeriod kept;
    kept.Folder = history.Folder;
    kept.MadeFolder = MakeFolderIfMissing(history.Folder);
    try {
        kept.Path = PlaceCopy(history, logPath, summary, closing);
    } catch (...) {
        TakeBackFromHistory(kept);
        throw;
    }
    return kept;
}

void TakeBackFromHistory(const KeptPeriod& kept) noexcept {
    if (!kept.Path.empty()) {
        ::unlink(kept.Path.c_str());
    }
    if (kept.MadeFolder) {
        std::error_code ignored;
        std::filesystem::remove(kept.Folder, ignored); // only when empty
    }
}

} // namespace vok
