// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/Notifier.h"
#include "desktop/PanelHost.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vok::ui::testing {

// A panel a test puts up, takes away and clicks, with every tooltip and look it was sent.
class ScriptedPanelHost : public PanelHost {
public:
    // The icon's menu while it is shown.
    QMenu* PanelMenu = nullptr;
    std::vector<QString> ToolTips;
    std::vector<PanelLook> Looks;

    void FollowPanel(std::function<void(bool present)> changed) override {
        panelChanged_ = std::move(changed);
    }
    void ShowPanelIcon(QMenu& menu, std::function<void()> activated) override {
        PanelMenu = &menu;
        iconActivated_ = std::move(activated);
    }
    void HidePanelIcon() override {
        PanelMenu = nullptr;
        iconActivated_ = nullptr;
    }
    void SetPanelToolTip(const QString& text) override { ToolTips.push_back(text); }
    void SetPanelLook(PanelLook look) override { Looks.push_back(look); }

    // The desktop answers whether it has a panel, as the event loop would after the wait, or
    // a panel comes or goes later.
    void AnswerPanel(bool present) {
        if (panelChanged_) {
            panelChanged_(present);
        }
    }
    bool PanelAsked() const { return static_cast<bool>(panelChanged_); }
    // The user clicks the icon.
    void ClickPanelIcon() {
        if (iconActivated_) {
            iconActivated_();
        }
    }

private:
    std::function<void(bool)> panelChanged_;
    std::function<void()> iconActivated_;
};

// A notification service a test may leave out, with what it showed and closed.
class ScriptedNotifier : public Notifier {
public:
    struct Notification {
        std::uint32_t ReplacesId;
        QString Summary;
        QString Body;
        std::uint32_t Id; // the number the service gave it
    };

    // Whether there is a service.
    bool NotificationService = true;
    std::vector<Notification> Notifications;
    std::vector<std::uint32_t> ClosedNotifications;

    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown) override {
        if (!NotificationService) {
            return;
        }
        // As a service does: a notice that replaces another keeps its number.
        const std::uint32_t id = replacesId != 0 ? replacesId : nextNotificationId_++;
        Notifications.push_back({replacesId, summary, body, id});
        shown(id);
    }
    void CloseNotification(std::uint32_t id) override { ClosedNotifications.push_back(id); }

private:
    std::uint32_t nextNotificationId_ = 1;
};

} // namespace vok::ui::testing
