// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DataFiles.h"
#include "core/DateTime.h"
#include "core/Errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vok {

// How long one billing period runs.
enum class PeriodUnit { Days, Weeks, Months };

struct PlanPeriod {
    CivilDate Starts; // the first day of one period; any period's first day will do
    PeriodUnit Unit = PeriodUnit::Months;
    std::int32_t Count = 1;

    friend bool operator==(const PlanPeriod&, const PlanPeriod&) = default;
};

// The user's contract: what calls cost and how the units are counted. Its defaults are the
// built-in plan: the program counts by exactly these figures when there is no plan file. A
// timed call is charged by the tariff its Start read, which its record keeps.
struct Tariff {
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
    // Not a charge, but the call's own: a short sound this many seconds before each next Vok
    // of a timed call, so that the call can end before it costs more; none without the key.
    std::optional<std::int32_t> CueSecondsBefore;

    friend bool operator==(const Tariff&, const Tariff&) = default;
};

// The [phone] table: whether the phone stack's calls are timed by themselves.
struct PhoneSwitches {
    bool Watch = false;   // watch the phone stack's calls at all
    bool Incoming = true; // time an answered incoming call
    bool Ask = true;      // Stop asks before it logs a watched call

    friend bool operator==(const PhoneSwitches&, const PhoneSwitches&) = default;
};

// What the plan file holds: the tariff, and beside it the desktop's switches, which are read
// at every count of the log as the tariff is but never ride with a call.
struct Plan : Tariff {
    bool Tray = true; // whether the program shows its icon on the desktop's panel
    PhoneSwitches Phone;

    friend bool operator==(const Plan&, const Plan&) = default;
};

// Where in a plan's text an error lies, counted from 1; columns count bytes.
struct PlanPlace {
    std::uint32_t Line = 1;
    std::uint32_t Column = 1;

    friend bool operator==(const PlanPlace&, const PlanPlace&) = default;
};

// A plan file that cannot be used. The text names the file, the line and column, and what is
// wrong: "vokplan.toml:3:13: allowance must be a whole number from 1 to 1000000"; the place is
// also given as such, for the editor to mark. An error of the whole file has none.
class PlanError : public VokError {
public:
    explicit PlanError(std::string message) : VokError(std::move(message)) {}
    PlanError(std::string_view file, PlanPlace place, std::string_view what);
    const std::optional<PlanPlace>& Place() const { return place_; }

private:
    std::optional<PlanPlace> place_;
};

// A plan file that cannot be read: its file's error, known as the plan's. NotAFile when
// something other than a regular file (a folder, a device, a FIFO) has the plan's name.
class PlanFileError : public FileError {
public:
    explicit PlanFileError(const FileError& error, bool notAFile = false)
        : FileError(error), notAFile_(notAFile) {}
    bool NotAFile() const { return notAFile_; }

private:
    bool notAFile_;
};

// A plan is a few lines: a file longer than this is none.
inline constexpr std::size_t MostPlanBytes = 65'536;

// Reads a plan's TOML text; name is the file name the error texts begin with. Every key is
// optional; an unknown key, a value of the wrong type or out of range, or an inconsistent band
// raises PlanError.
Plan ParsePlan(std::string_view text, std::string_view name = PlanFileName);

// Refuses, with PlanError, a text longer than a plan file may be.
void RefuseLongerThanAPlan(std::size_t bytes);

// The one reader of the plan file: its bytes as they are, or nullopt when nothing has its name
// (a dangling link is a plan that cannot be read). Anything but a regular file, or a file that
// cannot be read, raises PlanFileError; one longer than MostPlanBytes raises PlanError.
std::optional<std::string> ReadPlanText(const std::string& path);

// The plan a file's text holds, as ReadPlanText read it: the built-in plan when there is no
// file. Raises PlanError for a bad plan.
Plan PlanOfFileText(const std::optional<std::string>& text);

// The plan in effect in the folder: the file at path, or the built-in plan when there is no
// file there. Raises as ReadPlanText, and PlanError for a bad plan.
Plan ReadPlanFile(const std::string& path);

// The plan in plain words, as the Period window and `voktimer --plan` show it. UTF-8, as the
// plan file is: the band's hours are joined by an en dash ("08:00\u201318:00").
std::string PlanInWords(const Plan& plan);

// A tariff on one line without control characters, as a TOML inline table with every key
// written out (the cue only when there is one), and back: ParsePlanLine(PlanLineText(tariff))
// == tariff. The line holds no switch; one that does (a record of an earlier release kept
// "tray") reads as its tariff. A line that is not one raises PlanError.
std::string PlanLineText(const Tariff& tariff);
Tariff ParsePlanLine(std::string_view line);

// A commented plan file holding the built-in plan, for a user who has none yet.
std::string PlanTemplateText();

} // namespace vok
