// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Platform.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace vok::ui {

class StatusNotifierItem;

// The desktop's panel and notification service for the real program: an item of our own on a
// panel that hosts StatusNotifierItems over D-Bus (Qt's tray icon cannot ask for attention
// there without a notice of its own), else Qt's tray icon on an XEmbed tray; and
// org.freedesktop.Notifications called directly, so that a notice can replace or close an
// earlier one.
class QtPanel : public QObject {
public:
    QtPanel();
    ~QtPanel() override;
    QtPanel(const QtPanel&) = delete;
    QtPanel& operator=(const QtPanel&) = delete;

    void Follow(std::function<void(bool present)> changed);
    void ShowIcon(QMenu& menu, std::function<void()> activated);
    void HideIcon();
    void SetToolTip(const QString& text);
    void SetLook(PanelLook look);
    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown);
    void CloseNotification(std::uint32_t id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterFirstPaint();
    void StartWatching();
    void WatcherChanged(const QString& owner);
    void AskWhetherHosted();
    void Hosted(bool hosted);
    void FirstWaitOver();
    void TellIfChanged();

    std::function<void(bool)> changed_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    bool waitingForPaint_ = false;
    QTimer paintLimit_;
    QTimer firstWait_;
    QTimer askAgain_;
    // Asks left before a watcher without a host is taken at its word.
    int asksLeft_ = 0;
    bool hosted_ = false;  // a panel hosts StatusNotifierItems now
    bool qtTray_ = false;  // Qt's tray icon found an XEmbed tray, and is the icon for good
    bool qtAsked_ = false; // Qt has made its one decision
    bool waited_ = false;  // the first wait is over
    std::optional<bool> told_;
    std::unique_ptr<StatusNotifierItem> item_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString toolTip_;
    PanelLook look_ = PanelLook::Idle;
};

} // namespace vok::ui
