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
};

// None without a plan period.
std::optional<PeriodBoundary> BoundaryOf(const Tariff& plan, const LogByDay& log,
                                         const CivilDate& today);

// Whether to offer a reset at this boundary: only a log with entries dated before the first
// day, and only until the offer of this boundary has been answered (answered is the first day
// of the period answered last, as the state file keeps it). Entries of the new period or later
// say nothing about it: a recovered call, a mistyped year, a period set in mid-period.
bool OffersNewPeriod(const PeriodBoundary& boundary, const std::optional<CivilDate>& answered);

// "A new period began on 01/01/27. Reset the log now?"
std::string NewPeriodQuestion(const CivilDate& first);

} // namespace vok
