// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/Plan.h"

namespace vok {

// The first and last day of one billing period.
struct BillingPeriod {
    CivilDate First;
    CivilDate Last;

    friend bool operator==(const BillingPeriod&, const BillingPeriod&) = default;
};

// The period that holds date, before or after the plan's starting one. Periods of days and
// weeks follow each other from the starting day. Monthly periods start on the starting day's
// number each month; in a month too short for it (the 29th to the 31st) the period starts on
// the 1st of the next month instead, so the one before ends on the short month's last day.
BillingPeriod PeriodContaining(const PlanPeriod& period, const CivilDate& date);

} // namespace vok
