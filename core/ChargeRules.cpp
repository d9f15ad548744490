#include "core/ChargeRules.h"

#include "core/CheckedArithmetic.h"

namespace vok {

bool IsWeekendDay(std::string_view shortDayName) {
    return shortDayName == "Sat" || shortDayName == "Sun";
}

bool BandOfTimedCall(std::string_view shortDayName, std::int64_t msOfDay) {
    return IsWeekendDay(shortDayName) || msOfDay < DaytimeStartMs || msOfDay > DaytimeEndMs;
}

bool BandOfEnteredCall(std::string_view shortDayName, std::int64_t startMsOfDay) {
    bool evening = true;
    if (startMsOfDay > DaytimeStartMs) {
        evening = false;
    }
    if (startMsOfDay > DaytimeEndMs) {
        evening = true;
    }
    return evening || IsWeekendDay(shortDayName);
}

std::int32_t MinutesOfElapsed(std::int64_t elapsedMs) {
    if (elapsedMs <= 0) {
        return 0;
    }
    const std::int64_t wholeMinutes = elapsedMs / MsPerMinute;
    const bool secondStarted = elapsedMs % MsPerMinute >= MsPerSecond;
    return CheckedNarrow(wholeMinutes + (secondStarted ? 1 : 0));
}

std::int32_t UnitsFor(std::int32_t minutes, bool evening) {
    return evening ? minutes : CheckedMul(minutes, 2);
}

} // namespace vok
