// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtNotifier.h"

#include "desktop/CallIfRunning.h"

// Made from interfaces/ at build time.
#include "NotificationsProxy.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vok::ui {

namespace {

const QString AppId = QStringLiteral(VOK_APP_ID);

// Sends notices over the session bus: the proxy is made at the first need and kept, and each
// Notify's answer comes back later through a pending-call watcher owned by the notifier.
class QtNotifier final : public QObject, public Notifier {
public:
    void Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                std::function<void(std::uint32_t id)> shown) override;
    void CloseNotification(std::uint32_t id) override;

private:
    // The service's proxy, made at the first notice; null without a session bus.
    NotificationsProxy* Service();

    std::unique_ptr<NotificationsProxy> service_;
};

NotificationsProxy* QtNotifier::Service() {
    // If the bus is not connected, no proxy is kept and the next notice asks the bus again.
    if (!service_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return nullptr;
        }
        service_ = std::make_unique<NotificationsProxy>(
            QString::fromLatin1(NotificationsProxy::staticInterfaceName()),
            QStringLiteral("/org/freedesktop/Notifications"), bus);
    }
    return service_.get();
}

void QtNotifier::Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
                        std::function<void(std::uint32_t id)> shown) {
    NotificationsProxy* service = Service();
    if (service == nullptr) {
        return;
    }
    QVariantMap hints;
    // The desktop-entry hint ties the notice to the program's desktop file.
    hints.insert(QStringLiteral("desktop-entry"), AppId);
    // Without a service the bus answers with an error, which is dropped: nothing to show.
    auto* pending =
        new QDBusPendingCallWatcher(service->Notify(QStringLiteral("Vok Timer"), replacesId, AppId,
                                                    summary, body, QStringList(), hints, -1),
                                    this);
    // The watcher's parent is the notifier, so an answer still awaited is dropped with it; shown
    // is moved into the handler.
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [shown = std::move(shown)](QDBusPendingCallWatcher* answer) {
                // deleteLater, because the watcher is still inside its own finished signal.
                answer->deleteLater();
                const QDBusPendingReply<uint> reply = *answer;
                // Only a valid reply reaches shown, with the server's id; an error leaves the
                // caller's stored id as it was.
                if (reply.isValid()) {
                    shown(reply.value());
                }
            });
}

void QtNotifier::CloseNotification(std::uint32_t id) {
    if (NotificationsProxy* service = Service()) {
        // No answer is awaited, and no proxy means nothing to close.
        CallIfRunning(*service, QStringLiteral("CloseNotification"), {static_cast<uint>(id)});
    }
}

} // namespace

// Each call makes a separate notifier with its own proxy.
std::unique_ptr<Notifier> MakeQtNotifier() {
    return std::make_unique<QtNotifier>();
}

} // namespace vok::ui
