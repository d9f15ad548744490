// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtPanel.h"

#include "ui/PanelPictures.h"
#include "ui/StatusNotifierItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QSystemTrayIcon>

namespace vok::ui {

namespace {

const QString NoticeService = QStringLiteral("org.freedesktop.Notifications");
const QString NoticePath = QStringLiteral("/org/freedesktop/Notifications");
const QString AppId = QStringLiteral(VOK_APP_ID);
// A login session starts the panel and the program at once: long enough for a panel to come
// up, short enough that a desktop without one is settled soon. The window never waits for it.
constexpr int PanelWaitMs = 5000;
// A window that is never painted (started minimised) does not hold the icon back for long.
constexpr int PaintWaitMs = 1000;
constexpr int HostAskMs = 250;

} // namespace

QtPanel::QtPanel() {
    paintLimit_.setSingleShot(true);
    paintLimit_.setInterval(PaintWaitMs);
    connect(&paintLimit_, &QTimer::timeout, this, [this] { AfterFirstPaint(); });
    waitLimit_.setSingleShot(true);
    waitLimit_.setInterval(PanelWaitMs);
    connect(&waitLimit_, &QTimer::timeout, this, [this] { Decide(); });
    askAgain_.setSingleShot(true);
    askAgain_.setInterval(HostAskMs);
    connect(&askAgain_, &QTimer::timeout, this, [this] { AskWhetherHosted(); });
}

QtPanel::~QtPanel() {
    if (waitingForPaint_) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

// Nothing is asked of the session bus until the first window has been painted: connecting to
// it loads the D-Bus library, which the window's first paint must not wait for.
void QtPanel::WhenKnown(std::function<void(bool present)> whenKnown) {
    whenKnown_ = std::move(whenKnown);
    waitingForPaint_ = true;
    QCoreApplication::instance()->installEventFilter(this);
    paintLimit_.start();
}

bool QtPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        AfterFirstPaint();
    }
    return QObject::eventFilter(watched, event);
}

void QtPanel::AfterFirstPaint() {
    if (!waitingForPaint_) {
        return;
    }
    waitingForPaint_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    paintLimit_.stop();
    // Once the paint in progress is done.
    QTimer::singleShot(0, this, [this] { StartWaiting(); });
}

// Qt decides once, at the first tray icon or the first question whether a tray exists, whether
// to use a D-Bus panel, and never looks again: so it is asked only once a panel's watcher has
// a host, or when the wait is over.
void QtPanel::StartWaiting() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Decide();
        return;
    }
    watcher_ = std::make_unique<QDBusServiceWatcher>(WatcherService, bus,
                                                     QDBusServiceWatcher::WatchForRegistration);
    connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, this,
            [this] { AskWhetherHosted(); });
    waitLimit_.start();
    AskWhetherHosted();
}

// A panel registers its host with the watcher just after it starts the watcher, so the answer
// may be no for a moment.
void QtPanel::AskWhetherHosted() {
    if (decided_) {
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    ask << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    ask.setAutoStartService(false);
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *answer;
                if (reply.isValid() && reply.value().variant().toBool()) {
                    hosted_ = true;
                    Decide();
                } else if (reply.isValid() && !decided_) {
                    askAgain_.start(); // a watcher without a host yet
                }
            });
}

void QtPanel::Decide() {
    if (decided_) {
        return;
    }
    decided_ = true;
    waitLimit_.stop();
    askAgain_.stop();
    watcher_.reset();
    if (whenKnown_) {
        // Without a host, Qt's own tray icon may still find an XEmbed tray.
        whenKnown_(hosted_ || QSystemTrayIcon::isSystemTrayAvailable());
    }
}

void QtPanel::ShowIcon(QMenu& menu, std::function<void()> activated) {
    if (hosted_) {
        item_ = std::make_unique<StatusNotifierItem>(menu, std::move(activated), toolTip_, look_);
        return;
    }
    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setIcon(IconOf(look_));
    icon_->setToolTip(toolTip_);
    // Before it shows: an icon without a menu confuses some hosts.
    icon_->setContextMenu(&menu);
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [activated = std::move(activated)](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    activated();
                }
            });
    icon_->show();
}

void QtPanel::HideIcon() {
    item_.reset();
    icon_.reset();
}

void QtPanel::SetToolTip(const QString& text) {
    toolTip_ = text;
    if (item_) {
        item_->SetToolTip(text);
    } else if (icon_) {
        icon_->setToolTip(text);
    }
}

void QtPanel::SetLook(PanelLook look) {
    look_ = look;
    if (item_) {
        item_->SetLook(look);
    } else if (icon_) {
        icon_->setIcon(IconOf(look));
    }
}

void QtPanel::Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                     std::function<void(std::uint32_t id)> shown) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(NoticeService, NoticePath, NoticeService,
                                                         QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), AppId);
    notify << QStringLiteral("Vok Timer") << static_cast<uint>(replacesId) << AppId << summary
           << body << QStringList() << hints << -1;
    // Without a service the bus answers with an error, which is dropped: nothing to show.
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(notify), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [shown = std::move(shown)](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                const QDBusPendingReply<uint> reply = *answer;
                if (reply.isValid()) {
                    shown(reply.value());
                }
            });
}

void QtPanel::CloseNotification(std::uint32_t id) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage close = QDBusMessage::createMethodCall(NoticeService, NoticePath, NoticeService,
                                                        QStringLiteral("CloseNotification"));
    close << static_cast<uint>(id);
    close.setAutoStartService(false);
    bus.asyncCall(close);
}

} // namespace vok::ui
