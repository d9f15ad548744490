// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/LogByDay.h"
#include "core/Plan.h"

#include <optional>
#include <string>

namespace vok {

// Where the log stands at the first day of the period holding today.
struct PeriodBoundary {
    CivilDate First;
    bool EntriesBefore = false; // timed or entered entries dated before First
    bool EntriesFrom = false;   // ... and on or after it
};

// None without a plan period.
std::optional<PeriodBoundary> BoundaryOf(const Plan& plan, const LogByDay& log,
                                         const CivilDate& today);

// Whether to offer a reset at this boundary. lastLooked is the first day of the period the
// program last looked at, none at its first look (at start-up); logChangedDay the day the log
// was last changed before this run's start-up. Only a log with entries before the first day is
// offered, and each boundary once: the program remembers it while it runs, and at its first
// look a log changed on or after the first day (the program offers before it writes to the
// log in a new period, and a No marks the log, see MarkNewPeriodOffered) or holding an entry
// dated in the new period was offered in an earlier run.
bool OffersNewPeriod(const PeriodBoundary& boundary, const std::optional<CivilDate>& lastLooked,
                     const std::optional<CivilDate>& logChangedDay);

// The local day the file at path was last changed; none when it cannot be looked at.
std::optional<CivilDate> LastChangedDay(const std::string& path);

// Remembers a boundary's offer in the log itself: its change time is set to localNow, its
// bytes left as they are. Raises FileError.
void MarkNewPeriodOffered(const std::string& logPath, const DateTime& localNow);

// "A new period began on 01/01/27. Reset the log now?"
std::string NewPeriodQuestion(const CivilDate& first);

} // namespace vok
