// SPDX-License-Identifier: GPL-3.0-or-later
// The plan file's reader: any text gives a plan within its ranges or a PlanError naming the
// file and a place in it, and a plan read survives its one-line form and its words.

#include "FuzzTarget.h"
#include "core/BillingPeriod.h"
#include "core/CallFigures.h"
#include "core/Errors.h"
#include "core/Plan.h"

#include <string>

namespace vok::fuzz {
namespace {

void RequireWithinRanges(const Plan& plan) {
    Require(plan.Allowance >= 1 && plan.Allowance <= 1'000'000, "the allowance is in range");
    Require(plan.WarnBelow >= 0 && plan.WarnBelow <= plan.Allowance, "warn_below is in range");
    Require(plan.PeakFromMs >= 0 && plan.PeakFromMs < plan.PeakToMs &&
                plan.PeakToMs <= 24 * MsPerHour,
            "the peak band lies within one day");
    Require(plan.PeakUnits >= 1 && plan.OffPeakUnits >= 1, "every block costs a unit or more");
    Require(plan.BlockSeconds >= 1 && plan.BlockSeconds <= 3600, "blocks are in range");
}

void Check(std::string_view text) {
    Plan plan;
    try {
        plan = ParsePlan(text);
    } catch (const PlanError& error) {
        Require(error.Message().starts_with("vokplan.toml:"), "the error names the file");
        Require(error.Place() && error.Message().starts_with(
                                     "vokplan.toml:" + std::to_string(error.Place()->Line) + ":" +
                                     std::to_string(error.Place()->Column) + ": "),
                "the error gives the place it names");
        return;
    }
    RequireWithinRanges(plan);
    const std::string line = PlanLineText(plan);
    Require(line.find_first_of("\t\r\n") == std::string::npos, "the line has no line break");
    Require(ParsePlanLine(line) == plan, "the one-line form reads back as the plan");
    Require(!PlanInWords(plan).empty(), "the plan has words");
    // A day's figures of the longest blocks fit.
    (void)UseOfCall(Band::Daytime, MsPerDay, plan);
    if (plan.Period) {
        const BillingPeriod period = PeriodContaining(*plan.Period, plan.Period->Starts);
        Require(period.First == plan.Period->Starts, "the starting day begins its period");
    }
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vok::fuzz::Check(vok::fuzz::TextOf(data, size));
    return 0;
}
