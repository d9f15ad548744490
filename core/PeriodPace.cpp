// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PeriodPace.h"

#include "core/CheckedArithmetic.h"

#include <algorithm>

namespace vok {

namespace {

// a / b rounded to the nearest whole number, halves away from zero; b > 0.
std::int64_t RoundedQuotient(std::int64_t a, std::int64_t b) {
    const std::int64_t half = b / 2;
    // Adding half the divisor before truncating rounds: 7/2 gives (7+1)/2 = 4, -7/2 works on 7 and
    // negates to -4, and 4/3 gives (4+1)/3 = 1.
    return a >= 0 ? CheckedAdd(a, half) / b : -(CheckedAdd(-a, half) / b);
}

// The first n for which n * rate / days >= left, counted in whole days; rate > 0, left > 0.
std::int64_t DaysUntilUsed(std::int64_t left, std::int64_t units, std::int64_t days) {
    const std::int64_t need = CheckedMul(left, days);
    // Ceiling division of left * days by units: 40 left at 30 units over 10 days gives (400 + 29)
    // / 30 = 14, the first n with n * 3 >= 40.
    return (need + units - 1) / units;
}

void CountPeriod(PeriodPace& pace, const UseByDay& days, const PlanPeriod& planPeriod,
                 const CivilDate& today, std::int64_t runningCallUnits) {
    // Indexing today's slot at now - first below relies on this period holding today; Day counts
    // from 1 and Days includes both ends.
    const BillingPeriod period = PeriodContaining(planPeriod, today);
    const std::int64_t first = DaysFromCivil(period.First);
    const std::int64_t last = DaysFromCivil(period.Last);
    const std::int64_t now = DaysFromCivil(today);
    pace.Period = period;
    pace.Days = last - first + 1;
    pace.Day = now - first + 1;
    pace.UnitsOfDay.assign(static_cast<std::size_t>(pace.Days), 0);
    // Dated entries outside the period go to the Earlier and Later figures and stay out of
    // UnitsOfDay and the average, while Used and Left still hold them.
    for (const DayUse& day : days.Days) {
        const std::int64_t number = DaysFromCivil(day.Date);
        if (number < first) {
            pace.EarlierUnits = CheckedAdd(pace.EarlierUnits, day.Units);
            pace.EarlierCalls = CheckedAdd(pace.EarlierCalls, day.Calls);
        } else if (number > last) {
            pace.LaterUnits = CheckedAdd(pace.LaterUnits, day.Units);
            pace.LaterCalls = CheckedAdd(pace.LaterCalls, day.Calls);
        } else {
            std::int64_t& units = pace.UnitsOfDay[static_cast<std::size_t>(number - first)];
            units = CheckedAdd(units, day.Units);
        }
    }
    std::int64_t& ofToday = pace.UnitsOfDay[static_cast<std::size_t>(now - first)];
    ofToday = CheckedAdd(ofToday, runningCallUnits);
    // The pace is this period's own: what the days so far used.
    for (std::int64_t i = 0; i < pace.Day; ++i) {
        pace.AverageUnits =
            CheckedAdd(pace.AverageUnits, pace.UnitsOfDay[static_cast<std::size_t>(i)]);
    }
    pace.AverageDays = pace.Day;
    const std::int64_t daysLeft = pace.Days - pace.Day + 1; // today's included
    // Reads the Left that PaceOf set before the call. Division truncates and a deficit shows as 0:
    // Left 100 on day 16 of 31 leaves 16 days, so 6 a day.
    pace.LeftPerDay = std::max<std::int64_t>(0, pace.Left / daysLeft);
    const std::int64_t after = daysLeft - 1; // the whole days after today
    // Nothing left: the run-out day is today and LeftAtEnd keeps the deficit, with no projection.
    if (pace.Left <= 0) {
        pace.RunsOutOn = today;
        pace.LeftAtEnd = pace.Left;
        return;
    }
    // At the average so far, the units left at the end: Left - after * units / days.
    pace.LeftAtEnd = RoundedQuotient(
        CheckedSub(CheckedMul(pace.Left, pace.AverageDays), CheckedMul(after, pace.AverageUnits)),
        pace.AverageDays);
    // LeftAtEnd above, for Left 100 after 160 units in 16 days with 15 days after today: (1600 -
    // 2400) / 16 = -50. With no use or net credits there is no run-out day.
    if (pace.AverageUnits <= 0) {
        return;
    }
    // Same example: ceil(100 * 16 / 160) = 10 days, within the 15 after today, so RunsOutOn is ten
    // days on; a run-out past the period leaves it empty and LeftAtEnd tells the outcome.
    const std::int64_t until = DaysUntilUsed(pace.Left, pace.AverageUnits, pace.AverageDays);
    if (until <= after) {
        pace.RunsOutOn = CivilFromDays(now + until);
    }
}

} // namespace

PeriodPace PaceOf(const UseByDay& days, std::int64_t sum, const Tariff& plan,
                  const CivilDate& today, std::int64_t runningCallUnits) {
    PeriodPace pace;
    pace.Allowance = plan.Allowance;
    pace.Used = CheckedAdd(sum, runningCallUnits);
    // Left is set before CountPeriod, which reads it, and includes the running call through Used.
    pace.Left = CheckedSub(std::int64_t{plan.Allowance}, pace.Used);
    pace.UndatedUnits = days.UndatedUnits;
    pace.UndatedLines = days.UndatedLines;
    if (!days.Days.empty()) {
        // Front and back are taken as the earliest and latest dates, so days.Days is expected in
        // date order.
        pace.FirstEntry = days.Days.front().Date;
        pace.LastEntry = days.Days.back().Date;
    }
    if (plan.Period) {
        CountPeriod(pace, days, *plan.Period, today, runningCallUnits);
        return pace;
    }
    // Without a period, the average runs over the days the calls span.
    for (const DayUse& day : days.Days) {
        pace.AverageUnits = CheckedAdd(pace.AverageUnits, day.Units);
    }
    pace.AverageUnits = CheckedAdd(pace.AverageUnits, runningCallUnits);
    std::optional<CivilDate> first = pace.FirstEntry;
    std::optional<CivilDate> last = pace.LastEntry;
    // A running call stretches the span to take in today: calls on the 1st and 10th with today the
    // 12th give 12 days. With nothing dated and no running call AverageDays stays 0.
    if (runningCallUnits != 0) {
        const std::int64_t now = DaysFromCivil(today);
        if (!first || DaysFromCivil(*first) > now) {
            first = today;
        }
        if (!last || DaysFromCivil(*last) < now) {
            last = today;
        }
    }
    if (first && last) {
        pace.AverageDays = DaysFromCivil(*last) - DaysFromCivil(*first) + 1;
    }
    return pace;
}

std::string DateText(const CivilDate& date) {
    return FormatDateTime("dd/mm/yy", DateTime::FromParts(date, 0));
}

std::string DayOfPeriodText(const PeriodPace& pace) {
    return "day " + std::to_string(pace.Day) + " of " + std::to_string(pace.Days);
}

std::string AverageText(const PeriodPace& pace) {
    if (pace.AverageDays <= 0) {
        return "no calls yet";
    }
    // Rounded once to tenths: 25 units over 2 days gives 125, "12.5". For -3 over 10 days whole is
    // 0 and to_string would drop the sign, so it is prefixed; -13 tenths gives "-1.3" from whole
    // and tenth.
    const std::int64_t tenths =
        RoundedQuotient(CheckedMul(pace.AverageUnits, std::int64_t{10}), pace.AverageDays);
    const std::int64_t whole = tenths / 10;
    const std::int64_t tenth = tenths % 10;
    const std::string sign = tenths < 0 && whole == 0 ? "-" : "";
    return sign + std::to_string(whole) + "." + std::to_string(tenth < 0 ? -tenth : tenth) +
           " Voks a day";
}

std::string ProjectionText(const PeriodPace& pace) {
    if (!pace.Period) {
        return {};
    }
    if (pace.RunsOutOn) {
        // Days from the run-out day to the last; with nothing left RunsOutOn is today, so day 16
        // of 31 gives 15, and 0 means the last day itself.
        const std::int64_t before =
            DaysFromCivil(pace.Period->Last) - DaysFromCivil(*pace.RunsOutOn);
        if (pace.Left <= 0) {
            return "The allowance is used up, " + std::to_string(before) +
                   (before == 1 ? " day" : " days") + " before the period ends.";
        }
        std::string text = "At this pace the allowance runs out on " + DateText(*pace.RunsOutOn);
        if (before == 0) {
            return text + ", the period's last day.";
        }
        return text + ", " + std::to_string(before) + (before == 1 ? " day" : " days") +
               " before the period ends.";
    }
    // No run-out within the period: CountPeriod's rounded LeftAtEnd, also when the average so far
    // is zero.
    return "At this pace about " + std::to_string(pace.LeftAtEnd) +
           (pace.LeftAtEnd == 1 ? " Vok" : " Voks") + " will be left at the end of the period.";
}

std::string VoksText(std::int64_t units) {
    // Singular for 1 and -1, as Left can be negative.
    return std::to_string(units) + (units == 1 || units == -1 ? " Vok" : " Voks");
}

std::string PeriodChartText(const PeriodPace& pace) {
    if (!pace.Period) {
        return {};
    }
    // With a period, the average's units are those of its days so far, today's included.
    const std::int64_t evenPace =
        RoundedQuotient(CheckedMul(std::int64_t{pace.Allowance}, pace.Day), pace.Days);
    return "Voks a day from " + DateText(pace.Period->First) + " to " +
           DateText(pace.Period->Last) + ", " + DayOfPeriodText(pace) +
           ". Used by the period's own calls so far " + VoksText(pace.AverageUnits) +
           "; an even pace to the allowance of " + VoksText(pace.Allowance) + " would have used " +
           VoksText(evenPace) + " by today. Today " +
           VoksText(pace.UnitsOfDay[static_cast<std::size_t>(pace.Day - 1)]) + ".";
}

namespace {

std::string CallsText(std::int64_t calls) {
    return std::to_string(calls) + (calls == 1 ? " call" : " calls");
}

} // namespace

std::vector<std::string> PaceLines(const PeriodPace& pace) {
    std::vector<std::string> lines;
    if (pace.Period) {
        lines.push_back("Period " + DateText(pace.Period->First) + " to " +
                        DateText(pace.Period->Last) + ", " + DayOfPeriodText(pace));
    }
    lines.push_back("Used " + VoksText(pace.Used) + ", left " + VoksText(pace.Left) + " of " +
                    VoksText(pace.Allowance));
    if (pace.Period) {
        lines.push_back("Left per day, today included: " + VoksText(pace.LeftPerDay));
        lines.push_back("Average so far: " + AverageText(pace));
        // Shown when either figure is non-zero, so units with no calls, or calls of zero units,
        // still appear.
        if (pace.EarlierCalls != 0 || pace.EarlierUnits != 0) {
            lines.push_back("Dated before " + DateText(pace.Period->First) + ": " +
                            CallsText(pace.EarlierCalls) + ", " + VoksText(pace.EarlierUnits));
        }
        if (pace.LaterCalls != 0 || pace.LaterUnits != 0) {
            lines.push_back("Dated after " + DateText(pace.Period->Last) + ": " +
                            CallsText(pace.LaterCalls) + ", " + VoksText(pace.LaterUnits));
        }
    } else {
        if (pace.FirstEntry && pace.LastEntry) {
            lines.push_back("First entry " + DateText(*pace.FirstEntry) + ", last entry " +
                            DateText(*pace.LastEntry));
        }
        lines.push_back("Average: " + AverageText(pace));
    }
    // Keyed on the line count, so undated lines summing to zero are still listed.
    if (pace.UndatedLines != 0) {
        lines.push_back("Not dated (credits, lines written by hand): " +
                        VoksText(pace.UndatedUnits));
    }
    if (!pace.Period) {
        lines.push_back("A period in the plan ([period] in vokplan.toml) gives the pace.");
    }
    return lines;
}

} // namespace vok
