// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtPanelHost.h"

#include "desktop/CallIfRunning.h"
#include "desktop/PanelPictures.h"
#include "desktop/StatusNotifierItem.h"

// Made from interfaces/ at build time.
#include "WatcherProxy.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <optional>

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

const QString WatcherService = QString::fromLatin1(WatcherProxy::staticInterfaceName());
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// The desktop's panel for the real program: an item of our own on a panel that hosts
// StatusNotifierItems over D-Bus (Qt's tray icon cannot ask for attention there without a
// notice of its own), else Qt's tray icon on an XEmbed tray.
class QtPanelHost final : public QObject, public PanelHost {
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
    std::unique_ptr<WatcherProxy> watcherProxy_;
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
    // A host may also come or go while its watcher stays: asked again.
    watcherProxy_ = std::make_unique<WatcherProxy>(WatcherService, WatcherPath, bus);
    for (const auto signal : {&WatcherProxy::StatusNotifierHostRegistered,
                              &WatcherProxy::StatusNotifierHostUnregistered}) {
        connect(watcherProxy_.get(), signal, &askAgain_, [this] { askAgain_.start(); });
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
    auto* pending = new QDBusPendingCallWatcher(
        GetIfRunning(*watcherProxy_, QStringLiteral("IsStatusNotifierHostRegistered")), this);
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
        // The answer tells nothing the item needs: a watcher that goes takes the item with it,
        // and one that comes gets a new item.
        CallIfRunning(*watcherProxy_, QStringLiteral("RegisterStatusNotifierItem"),
                      {item_->Service()});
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

std::unique_ptr<PanelHost> MakeQtPanelHost() {
    return std::make_unique<QtPanelHost>();
}

} // namespace vok::ui
