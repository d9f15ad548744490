// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace vok::ui {

namespace {

const QString NoticeService = QStringLiteral("org.freedesktop.Notifications");
const QString NoticePath = QStringLiteral("/org/freedesktop/Notifications");
const QString AppId = QStringLiteral(VOK_APP_ID);

} // namespace

void QtNotifier::Notify(std::uint32_t replacesId, const QString& summary, const QString& body,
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

void QtNotifier::CloseNotification(std::uint32_t id) {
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
