// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChargeRules.h"

#include "core/CheckedArithmetic.h"

namespace vok {

bool IsWeekendDay(std::string_view shortDayName) {
    return shortDayName == "Sat" || shortDayName == "Sun";
}

Band BandOfTimedCall(std::string_view shortDayName, std::int64_t msOfDay) {
    return IsWeekendDay(shortDayName) || msOfDay < DaytimeStartMs || msOfDay > DaytimeEndMs
               ? Band::Evening
               : Band::Daytime;
}

Band BandOfEnteredCall(std::string_view shortDayName, std::int64_t startMsOfDay) {
    return IsWeekendDay(shortDayName) || startMsOfDay <= DaytimeStartMs ||
                   startMsOfDay > DaytimeEndMs
               ? Band::Evening
               : Band::Daytime;
}

std::int32_t MinutesOfElapsed(std::int64_t elapsedMs) {
    if (elapsedMs <= 0) {
        return 0;
    }
    const std::int64_t wholeMinutes = elapsedMs / MsPerMinute;
    const bool secondStarted = elapsedMs % MsPerMinute >= MsPerSecond;
    return CheckedNarrow(wholeMinutes + (secondStarted ? 1 : 0));
}

std::int32_t UnitsFor(std::int32_t minutes, Band band) {
    return band == Band::Evening ? minutes : CheckedMul(minutes, 2);
}

} // namespace vok
