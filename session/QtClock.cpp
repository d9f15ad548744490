// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/QtClock.h"

#include "core/BootClock.h"

#include <QDateTime>

namespace vok::ui {

DateTime QtClock::LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    return DateTime::FromParts({date.year(), date.month(), date.day()},
                               now.time().msecsSinceStartOfDay());
}

std::int64_t QtClock::BootClockMs() {
    // The system's clock, not the program's own, so another program can time a live call
    // from the start its record keeps; the boot-time one, so a suspend is charged.
    return BootClockNowMs();
}

} // namespace vok::ui
