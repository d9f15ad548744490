// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NewPeriodOffer.h"

#include "core/BillingPeriod.h"

namespace vok {

// Returns nullopt for a plan with no Period. Otherwise First is the first day of the period
// holding today, and the scan stops at the first dated line before it.
std::optional<PeriodBoundary> BoundaryOf(const Tariff& plan, const LogByDay& log,
                                         const CivilDate& today) {
    if (!plan.Period) {
        return std::nullopt;
    }
    PeriodBoundary boundary;
    boundary.First = PeriodContaining(*plan.Period, today).First;
    const std::int64_t first = DaysFromCivil(boundary.First);
    for (const CountedLine& line : log.Lines) {
        if (line.Kind != EntryKind::Undated && DaysFromCivil(line.Date) < first) {
            boundary.EntriesBefore = true;
            break;
        }
    }
    return boundary;
}

// The offer is made when old entries remain and the answer on record is not for this First; no
// answer yet compares unequal, so it offers.
bool OffersNewPeriod(const PeriodBoundary& boundary, const std::optional<CivilDate>& answered) {
    return boundary.EntriesBefore && answered != boundary.First;
}

std::string NewPeriodQuestion(const CivilDate& first) {
    // The date is given at time 0 of First, since only its day is shown.
    return "A new period began on " + FormatDateTime("dd/mm/yy", DateTime::FromParts(first, 0)) +
           ". Reset the log now?";
}

} // namespace vok
