// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace vok::ui {

// The desktop's notification service.
class Notifier {
public:
    virtual ~Notifier() = default;

    // A desktop notification with the program's name and icon, replacing the one numbered
    // replacesId (0 for none); shown gets its number once the notification service answers.
    // Without a service nothing is shown and shown never runs.
    virtual void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                        std::function<void(std::uint32_t id)> shown) = 0;
    virtual void CloseNotification(std::uint32_t id) = 0;
};

} // namespace vok::ui
