// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DateTime.h"
#include "core/PeriodPace.h"
#include "desktop/Notifier.h"
#include "desktop/ProgramWindows.h"
#include "session/CallSession.h"
#include "session/SessionObserver.h"

#include <QObject>
#include <cstdint>
#include <optional>

namespace vok {
struct CallStatus;
} // namespace vok

namespace vok::ui {

// The desktop notifications that follow the session: the units running low, once each
// time they fall below the threshold, withdrawn once they are not; the period's pace running
// ahead of the allowance, once a day at most, across runs too (the day is kept in the state
// file); and a call left unfinished by an earlier run, when the window that offers it is out
// of sight. A notice of a kind replaces the last of that kind.
class DesktopNotices : public SessionObserver {
public:
    DesktopNotices(CallSession& session, ProgramWindows& windows, Notifier& notifier);
    ~DesktopNotices() override;
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    void SessionChanged() override;
    void LogTallied() override;
    void UnfinishedCallFound() override;

private:
    struct Notice {
        std::uint32_t Id = 0; // the service's number for the last one shown; 0 before any
        bool Open = false;
    };

    void Show(Notice& notice, const QString& summary, const QString& body);
    void Close(Notice& notice);
    void TellOfLowUnits(const CallStatus& status);
    void ReadLogDays();
    void TellOfPace(const CallStatus& status);
    bool PaceToldToday() const;

    CallSession& session_;
    ProgramWindows& windows_;
    Notifier& notifier_;
    bool wasLow_ = false;
    Notice low_;
    Notice unfinished_;
    Notice pace_;
    // The log by day as the last tally left it, for the pace; none without a plan period, or
    // once today's notice is out.
    std::optional<LogDays> days_;
    std::optional<CivilDate> paceToldOn_;
    // The log is read after the event that counted it, so a window is never kept waiting;
    // pending reads end with this.
    QObject readLater_;
    bool readPending_ = false;
};

} // namespace vok::ui
