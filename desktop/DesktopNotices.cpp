// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopNotices.h"

#include "core/PeriodPace.h"
#include "session/Latin1Text.h"

#include <QTimer>
#include <QWidget>
#include <utility>

namespace vok::ui {

DesktopNotices::DesktopNotices(CallSession& session, ProgramWindows& windows, Notifier& notifier)
    : session_(session), windows_(windows), notifier_(notifier) {
    session_.Watch(*this);
}

DesktopNotices::~DesktopNotices() {
    session_.Unwatch(*this);
}

void DesktopNotices::SessionChanged() {
    const std::optional<CallStatus> status = session_.CurrentStatus();
    if (!status) {
        return;
    }
    TellOfLowUnits(*status);
    TellOfPace(*status);
}

void DesktopNotices::TellOfLowUnits(const CallStatus& status) {
    const std::int32_t left = VoksLeftNowOf(status);
    const bool low = session_.IsLow(left);
    // Once per crossing: not again until the units have been at the threshold or above. A
    // warning hushed before it is due is not shown either.
    if (low && !wasLow_ && !session_.Hushed()) {
        Show(low_, QStringLiteral("Few Voks left"),
             QString::number(left) + QStringLiteral(" Voks left (") +
                 FromBytes(HoursMinutesLeftNowOf(status)) + QStringLiteral(")"));
    }
    wasLow_ = low;
    // Hushed, or no longer low (a credit, a reset), its figures are stale.
    if (session_.Hushed() || !low) {
        Close(low_);
    }
}

void DesktopNotices::LogTallied() {
    // The days read before this count are not the log's any more (a reset empties it).
    days_.reset();
    if (readPending_) {
        return;
    }
    readPending_ = true;
    QTimer::singleShot(0, &readLater_, [this] {
        windows_.RunGuarded([this] {
            readPending_ = false;
            ReadLogDays();
            if (const std::optional<CallStatus> status = session_.CurrentStatus()) {
                TellOfPace(*status);
            }
        });
    });
}

void DesktopNotices::ReadLogDays() {
    days_.reset();
    // Without a period there is no pace; once told today, there is nothing to read for.
    if (!session_.TalliedPlan().Period) {
        return;
    }
    // Told in an earlier run today, or by another program in the folder.
    if (!PaceToldToday()) {
        paceToldOn_ = session_.State().Read().PaceNoticeDay;
    }
    if (PaceToldToday()) {
        return;
    }
    // The window reports what is wrong with the log; then there is no pace to tell of.
    days_ = ReadPaceDays(session_.Files().LogPath(), session_.Clocks().LocalNow().Date()).Log;
}

void DesktopNotices::TellOfPace(const CallStatus& status) {
    if (!days_ || PaceToldToday()) {
        return;
    }
    const CivilDate today = session_.Clocks().LocalNow().Date();
    // The call being timed counts as today's, with the units the window shows for it.
    const std::int64_t callUnits = status.Call ? status.Call->Use.VoksUsed : 0;
    const PeriodPace pace =
        PaceOf(days_->Use, days_->Sum, session_.TalliedPlan(), today, callUnits);
    if (!PaceRunsAhead(pace)) {
        return;
    }
    paceToldOn_ = today;
    days_.reset();
    session_.State().Change([&today](ProgramState& state) { state.PaceNoticeDay = today; });
    Show(pace_, QStringLiteral("Voks may run out early"),
         QString::fromStdString(ProjectionText(pace)));
}

bool DesktopNotices::PaceToldToday() const {
    return paceToldOn_ && *paceToldOn_ == session_.Clocks().LocalNow().Date();
}

void DesktopNotices::UnfinishedCallFound() {
    // In sight, the window's own box says it.
    const QWidget& window = windows_.MainWindow();
    if (window.isVisible() && !window.isMinimized()) {
        return;
    }
    Show(unfinished_, QStringLiteral("Unfinished call"),
         QStringLiteral("A call was being timed when Vok Timer last ended. Open Vok Timer to "
                        "log it."));
}

void DesktopNotices::Show(Notice& notice, const QString& summary, const QString& body) {
    notice.Open = true;
    notifier_.Notify(notice.Id, summary, body, [this, &notice](std::uint32_t id) {
        notice.Id = id;
        // Closed while the service had not yet answered.
        if (!notice.Open) {
            notifier_.CloseNotification(id);
        }
    });
}

void DesktopNotices::Close(Notice& notice) {
    if (!notice.Open) {
        return;
    }
    notice.Open = false;
    if (notice.Id != 0) {
        notifier_.CloseNotification(notice.Id);
    }
}

} // namespace vok::ui
