// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DesktopNotices.h"

#include "ui/Latin1Text.h"
#include "ui/Unit1.h"

namespace vok::ui {

DesktopNotices::DesktopNotices(TForm1& form, Platform& platform)
    : form_(form), platform_(platform) {
    form_.Watch(*this);
}

void DesktopNotices::ShownChanged() {
    const std::optional<CallStatus> status = form_.CurrentStatus();
    if (!status) {
        return;
    }
    const std::int32_t left = VoksLeftNowOf(*status);
    const bool low = form_.IsLow(left);
    // Once per crossing: not again until the units have been at the threshold or above. A
    // warning hushed before it is due is not shown either.
    if (low && !wasLow_ && !form_.Shared.Hushed) {
        Show(low_, QStringLiteral("Few Voks left"),
             QString::number(left) + QStringLiteral(" Voks left (") +
                 FromBytes(HoursMinutesLeftNowOf(*status)) + QStringLiteral(")"));
    }
    wasLow_ = low;
    if (form_.Shared.Hushed) {
        Close(low_);
    }
}

void DesktopNotices::UnfinishedCallFound() {
    // In sight, the window's own box says it.
    if (form_.isVisible() && !form_.isMinimized()) {
        return;
    }
    Show(unfinished_, QStringLiteral("Unfinished call"),
         QStringLiteral("A call was being timed when Vok Timer last ended. Open Vok Timer to "
                        "log it."));
}

void DesktopNotices::Show(Notice& notice, const QString& summary, const QString& body) {
    notice.Open = true;
    platform_.Notify(notice.Id, summary, body, [this, &notice](std::uint32_t id) {
        notice.Id = id;
        // Closed while the service had not yet answered.
        if (!notice.Open) {
            platform_.CloseNotification(id);
        }
    });
}

void DesktopNotices::Close(Notice& notice) {
    if (!notice.Open) {
        return;
    }
    notice.Open = false;
    if (notice.Id != 0) {
        platform_.CloseNotification(notice.Id);
    }
}

} // namespace vok::ui
