// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NewPeriodOffer.h"

#include "core/BillingPeriod.h"
#include "core/Errors.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace vok {

std::optional<PeriodBoundary> BoundaryOf(const Plan& plan, const LogByDay& log,
                                         const CivilDate& today) {
    if (!plan.Period) {
        return std::nullopt;
    }
    PeriodBoundary boundary;
    boundary.First = PeriodContaining(*plan.Period, today).First;
    const std::int64_t first = DaysFromCivil(boundary.First);
    for (const CountedLine& line : log.Lines) {
        if (line.Kind == EntryKind::Undated) {
            continue;
        }
        bool& seen =
            DaysFromCivil(line.Date) < first ? boundary.EntriesBefore : boundary.EntriesFrom;
        seen = true;
    }
    return boundary;
}

bool OffersNewPeriod(const PeriodBoundary& boundary, const std::optional<CivilDate>& lastLooked,
                     const std::optional<CivilDate>& logChangedDay) {
    if (lastLooked == boundary.First || !boundary.EntriesBefore) {
        return false;
    }
    if (lastLooked) {
        return true;
    }
    const bool changedSince =
        logChangedDay && DaysFromCivil(*logChangedDay) >= DaysFromCivil(boundary.First);
    return !boundary.EntriesFrom && !changedSince;
}

std::optional<CivilDate> LastChangedDay(const std::string& path) {
    struct stat info {};
    std::tm local{};
    if (::stat(path.c_str(), &info) != 0 || ::localtime_r(&info.st_mtime, &local) == nullptr) {
        return std::nullopt;
    }
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void MarkNewPeriodOffered(const std::string& logPath, const DateTime& localNow) {
    const CivilDate date = localNow.Date();
    const std::int64_t seconds = localNow.MsOfDay() / MsPerSecond;
    std::tm local{};
    local.tm_year = date.Year - 1900;
    local.tm_mon = date.Month - 1;
    local.tm_mday = date.Day;
    local.tm_hour = static_cast<int>(seconds / 3600);
    local.tm_min = static_cast<int>(seconds / 60 % 60);
    local.tm_sec = static_cast<int>(seconds % 60);
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        throw FileError(EINVAL);
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    if (::utimensat(AT_FDCWD, logPath.c_str(), times, 0) != 0) {
        throw FileError(errno);
    }
}

std::string NewPeriodQuestion(const CivilDate& first) {
    return "A new period began on " + FormatDateTime("dd/mm/yy", DateTime::FromParts(first, 0)) +
           ". Reset the log now?";
}

} // namespace vok
