// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtPanelHost.h"

#include "desktop/PanelPictures.h"
#include "desktop/StatusNotifierItem.h"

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

// A login session starts the panel and the program at once: long enough for a panel to come
// up before Qt's tray icon, which looks once per process, is asked for an XEmbed tray; short
// enough that a desktop without a panel is settled soon. The window never waits for it.
constexpr int PanelWaitMs = 5000;
// A window that is never painted (started minimised) does not hold the icon back for long.
constexpr int PaintWaitMs = 1000;
// A panel registers its host with its watcher just after it starts the watcher: a watcher
// without a host is asked again for as long as the first wait.
constexpr int HostAskMs = 250;
constexpr int HostAsks = PanelWaitMs / HostAskMs;

} // namespace

QtPanelHost::QtPanelHost() {
    paintLimit_.setSingleShot(true);
    paintLimit_.setInterval(PaintWaitMs);
    connect(&paintLimit_, &QTimer::timeout, this, [this] { AfterFirstPaint(); });
    firstWait_.setSingleShot(true);
    firstWait_.setInterval(PanelWaitMs);
    connect(&firstWait_, &QTimer::timeout, this, [this] { FirstWaitOver(); });
    askAgain_.setSingleShot(true);
    askAgain_.setInterval(HostAskMs);
    connect(&askAgain_, &QTimer::timeout, this, [this] { AskWhetherHosted(); });
}

QtPanelHost::~QtPanelHost() {
    if (waitingForPaint_) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

// Nothing is asked of the session bus until the first window has been painted: connecting to
// it loads the D-Bus library, which the window's first paint must not wait for.
void QtPanelHost::FollowPanel(std::function<void(bool present)> changed) {
    changed_ = std::move(changed);
    waitingForPaint_ = true;
    QCoreApplication::instance()->installEventFilter(this);
    paintLimit_.start();
}

bool QtPanelHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        AfterFirstPaint();
    }
    return QObject::eventFilter(watched, event);
}

void QtPanelHost::AfterFirstPaint() {
    if (!waitingForPaint_) {
        return;
    }
    waitingForPaint_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    paintLimit_.stop();
    // Once the paint in progress is done.
    QTimer::singleShot(0, this, [this] { StartWatching(); });
}

// The watcher is watched for the program's whole life: a panel may start late, crash, or be
// restarted, and the item comes and goes with it.
void QtPanelHost::StartWatching() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        FirstWaitOver();
        return;
    }
    watcher_ = std::make_unique<QDBusServiceWatcher>(WatcherService, bus,
                                                     QDBusServiceWatcher::WatchForOwnerChange);
    connect(
        watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& owner) { WatcherChanged(owner); });
    // A host may also come or go while its watcher stays. QtDBus connects signals to slots by
    // name only; the timer's start() asks again.
    for (const QString& signal : {QStringLiteral("StatusNotifierHostRegistered"),
                                  QStringLiteral("StatusNotifierHostUnregistered")}) {
        bus.connect(WatcherService, WatcherPath, WatcherService, signal, &askAgain_, SLOT(start()));
    }
    firstWait_.start();
    asksLeft_ = HostAsks;
    AskWhetherHosted();
}

// A watcher gone, or another in the first one's place: what was registered with it is shown
// no more.
void QtPanelHost::WatcherChanged(const QString& owner) {
    Hosted(false);
    if (!owner.isEmpty()) {
        asksLeft_ = HostAsks;
        AskWhetherHosted();
    }
}

void QtPanelHost::AskWhetherHosted() {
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
                // No watcher: its coming is watched.
                if (!reply.isValid()) {
                    return;
                }
                const bool hosted = reply.value().variant().toBool();
                Hosted(hosted);
                if (!hosted && asksLeft_ > 0) {
                    --asksLeft_;
                    askAgain_.start();
                }
            });
}

void QtPanelHost::Hosted(bool hosted) {
    hosted_ = hosted;
    TellIfChanged();
}

// Qt's tray icon is asked only now, and only without a panel that hosts items: it decides once
// whether to use such a panel, and the item of our own serves there.
void QtPanelHost::FirstWaitOver() {
    waited_ = true;
    if (!hosted_ && !qtAsked_) {
        qtAsked_ = true;
        qtTray_ = QSystemTrayIcon::isSystemTrayAvailable();
    }
    TellIfChanged();
}

void QtPanelHost::TellIfChanged() {
    const bool present = qtTray_ || hosted_;
    // Until the first wait is over, only a panel's coming is news.
    if ((!told_ && !present && !waited_) || told_ == present) {
        return;
    }
    told_ = present;
    if (changed_) {
        changed_(present);
    }
}

void QtPanelHost::ShowPanelIcon(QMenu& menu, std::function<void()> activated) {
    if (!qtTray_) {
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

void QtPanelHost::HidePanelIcon() {
    item_.reset();
    icon_.reset();
}

void QtPanelHost::SetPanelToolTip(const QString& text) {
    toolTip_ = text;
    if (item_) {
        item_->SetToolTip(text);
    } else if (icon_) {
        icon_->setToolTip(text);
    }
}

void QtPanelHost::SetPanelLook(PanelLook look) {
    look_ = look;
    if (item_) {
        item_->SetLook(look);
    } else if (icon_) {
        icon_->setIcon(IconOf(look));
    }
}

} // namespace vok::ui
