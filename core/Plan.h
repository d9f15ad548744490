// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/Errors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// How long one billing period runs.
enum class PeriodUnit { Days, Weeks, Months };

struct PlanPeriod {
    CivilDate Starts; // the first day of one period; any period's first day will do
    PeriodUnit Unit = PeriodUnit::Months;
    std::int32_t Count = 1;

    friend bool operator==(const PlanPeriod&, const PlanPeriod&) = default;
};

// The user's contract. Its defaults are the built-in plan: the program counts by exactly these
// figures when there is no plan file.
struct Plan {
    std::int32_t Allowance = 600; // units in one period
    std::int32_t WarnBelow = 10;  // fewer units left than this warns
    // The band the window calls "Daytime": on these days (index 0 is Monday), from PeakFromMs
    // to PeakToMs of the day.
    std::array<bool, 7> PeakDays{true, true, true, true, true, false, false};
    std::int64_t PeakFromMs = 8 * MsPerHour;
    std::int64_t PeakToMs = 18 * MsPerHour;
    std::int32_t PeakUnits = 2;      // units a started block costs in the Daytime band
    std::int32_t OffPeakUnits = 1;   // ... and in the Evening band
    std::int32_t BlockSeconds = 60;  // every started block is charged
    std::int32_t MinimumSeconds = 0; // a charged call counts as at least this long
    std::int32_t FreeSeconds = 0;    // a call shorter than this costs nothing
    std::optional<PlanPeriod> Period;
    // Not a charge: whether the program shows its icon on the desktop's panel.
    bool Tray = true;
    // Not a charge: a short sound this many seconds before each next Vok of a timed call, so
    // that the call can end before it costs more; none without the key.
    std::optional<std::int32_t> CueSecondsBefore;

    friend bool operator==(const Plan&, const Plan&) = default;
};

inline constexpr std::string_view PlanFileName = "vokplan.toml";

// A plan file that cannot be used. The text names the file, the line and column, and what is
// wrong: "vokplan.toml:3:13: allowance must be a whole number from 1 to 1000000".
class PlanError : public VokError {
public:
    using VokError::VokError;
};

// A plan file that cannot be read: its file's error, known as the plan's.
class PlanFileError : public FileError {
public:
    explicit PlanFileError(const FileError& error) : FileError(error) {}
};

// Reads a plan's TOML text; name is the file name the error texts begin with. Every key is
// optional; an unknown key, a value of the wrong type or out of range, or an inconsistent band
// raises PlanError.
Plan ParsePlan(std::string_view text, std::string_view name = PlanFileName);

// The plan in effect in the folder: the file at path, or the built-in plan when there is no
// file there. A file that cannot be read raises PlanFileError; a bad one PlanError.
Plan ReadPlanFile(const std::string& path);

// The plan file beside a log: "vokplan.toml" in the log's folder.
std::string PlanPathBeside(const std::string& logPath);

// The plan in plain words, as the Period window and `voktimer --plan` show it. UTF-8, as the
// plan file is: the band's hours are joined by an en dash ("08:00\u201318:00").
std::string PlanInWords(const Plan& plan);

// The whole plan on one line without control characters, as a TOML inline table with every
// key written out (tray only when false, the cue only when there is one), and back:
// ParsePlanLine(PlanLineText(plan)) == plan. A line that is not one raises PlanError.
std::string PlanLineText(const Plan& plan);
Plan ParsePlanLine(std::string_view line);

// A commented plan file holding the built-in plan, for a user who has none yet.
std::string PlanTemplateText();

} // namespace vok
