// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PanelHost.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace vok::ui {

class StatusNotifierItem;

// The desktop's panel for the real program: an item of our own on a panel that hosts
// StatusNotifierItems over D-Bus (Qt's tray icon cannot ask for attention there without a
// notice of its own), else Qt's tray icon on an XEmbed tray.
class QtPanelHost : public QObject, public PanelHost {
public:
    QtPanelHost();
    ~QtPanelHost() override;
    QtPanelHost(const QtPanelHost&) = delete;
    QtPanelHost& operator=(const QtPanelHost&) = delete;

    // The panel is first looked for here, never before.
    void FollowPanel(std::function<void(bool present)> changed) override;
    void ShowPanelIcon(QMenu& menu, std::function<void()> activated) override;
    void HidePanelIcon() override;
    void SetPanelToolTip(const QString& text) override;
    void SetPanelLook(PanelLook look) override;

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
