// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StatusText.h"

#include "core/Band.h"
#include "core/CallFigures.h"
#include "core/DateTime.h"
#include "core/HoursMinutes.h"
#include "core/PeriodPace.h"
#include "core/ZeroPadded.h"

#include <cstdint>

namespace vok {

namespace {

// Whole seconds, rounded down; nothing below zero.
std::int64_t WholeSeconds(std::int64_t ms) {
    // Rounds toward zero: 1999 ms gives 1; zero or a negative value gives 0.
    return ms > 0 ? ms / MsPerSecond : 0;
}

// "0:56", "1:00".
std::string MinutesSecondsText(std::int64_t seconds) {
    // The minutes are not capped at an hour: 3725 seconds gives "62:05".
    return std::to_string(seconds / 60) + ":" + ZeroPadded(seconds % 60, 2);
}

// Once the call is stopped, nextVokInSeconds is null rather than a number; elapsed and next-Vok
// times are in whole seconds.
std::string CallJson(const LiveCall& call) {
    return "{\"start\": " + JsonString(IsoDateTimeText(call.Record.Start)) +
           ", \"elapsedSeconds\": " + std::to_string(WholeSeconds(call.ElapsedMs)) +
           ", \"band\": " + JsonString(BandName(call.Record.Rate)) +
           ", \"voksUsed\": " + std::to_string(call.Use.VoksUsed) +
           ", \"voksLeftAfter\": " + std::to_string(call.LeftNow.Voks) +
           ", \"nextVokInSeconds\": " +
           (call.Stopped() ? std::string("null")
                           : std::to_string(WholeSeconds(call.Use.NextVokInMs))) +
           ", \"stopped\": " + (call.Stopped() ? "true" : "false") +
           ", \"source\": " + JsonString(CallSourceName(call.Record.Source)) + "}";
}

} // namespace

std::string StatusLineText(const CallStatus& status) {
    // With no call, the Voks left and their hours come from the status and its tariff; with a
    // call, they come from the call's LeftNow.
    if (!status.Call) {
        return std::to_string(status.VoksLeft) + " Voks left (" +
               UnitsAsHoursMinutes(status.VoksLeft, status.CountedBy) + ")";
    }
    const LiveCall& call = *status.Call;
    return std::to_string(call.LeftNow.Voks) + " Voks left (" + call.LeftNow.HoursMinutes +
           "), call " + call.Use.Elapsed + " " + std::string(BandName(call.Record.Rate)) +
           (call.Stopped()
                ? ", stopped"
                : ", next Vok in " + MinutesSecondsText(WholeSeconds(call.Use.NextVokInMs)));
}

namespace {

// Dereferences pace.Period, so a caller must first check that it is set, as StatusJsonText does.
std::string PeriodJson(const PeriodPace& pace) {
    return "{\"first\": " + JsonString(IsoDateText(pace.Period->First)) +
           ", \"last\": " + JsonString(IsoDateText(pace.Period->Last)) +
           ", \"day\": " + std::to_string(pace.Day) + ", \"days\": " + std::to_string(pace.Days) +
           ", \"voksPerDayLeft\": " + std::to_string(pace.LeftPerDay) + ", \"runsOutOn\": " +
           (pace.RunsOutOn ? JsonString(IsoDateText(*pace.RunsOutOn)) : std::string("null")) + "}";
}

} // namespace

std::string StatusJsonText(const CallStatus& status, const std::optional<PeriodPace>& pace) {
    return "{\"voksLeft\": " + std::to_string(status.VoksLeft) + ", \"hoursMinutes\": " +
           JsonString(UnitsAsHoursMinutes(status.VoksLeft, status.CountedBy)) +
           ", \"allowance\": " + std::to_string(status.CountedBy.Allowance) +
           ", \"call\": " + (status.Call ? CallJson(*status.Call) : std::string("null")) +
           (pace && pace->Period ? ", \"period\": " + PeriodJson(*pace) : std::string()) + "}";
}

std::string JsonString(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json.append(1, '\\').append(1, c);
        } else if (byte < 0x20 || byte == 0x7f) {
            json.append("\\u00").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xf]);
        } else if (byte < 0x80) {
            json.append(1, c);
        } else {
            // Latin-1 U+0080..U+00FF in UTF-8: two bytes.
            json.append(1, static_cast<char>(0xc0 | (byte >> 6)))
                .append(1, static_cast<char>(0x80 | (byte & 0x3f)));
        }
    }
    return json.append(1, '"');
}

} // namespace vok
