// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/Notifier.h"

#include <QObject>

namespace vok::ui {

// org.freedesktop.Notifications called directly, so that a notice can replace or close an
// earlier one (Qt's tray icon sends notices only through its own icon, never replacing).
class QtNotifier : public QObject, public Notifier {
public:
    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown) override;
    void CloseNotification(std::uint32_t id) override;
};

} // namespace vok::ui
