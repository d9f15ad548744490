// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/CallIfRunning.h"

#include "desktop/BusWatching.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace vok::ui {

namespace {

// Takes the connection, service and path from proxy but lets the caller pick the interface, so
// GetIfRunning can reach the Properties interface of the same object.
QDBusPendingCall Send(const QDBusAbstractInterface& proxy, const QString& interface,
                      const QString& method, const QVariantList& arguments) {
    return CallIfRunning(proxy.connection(), proxy.service(), proxy.path(), interface, method,
                         arguments);
}

} // namespace

QDBusPendingCall CallIfRunning(const QDBusConnection& bus, const QString& service,
                               const QString& path, const QString& interface, const QString& method,
                               const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // With auto-start off, the bus does not launch a service to deliver the call; a name with no
    // owner gets an error reply instead.
    call.setAutoStartService(false);
    // Returns at once; the answer comes later through the pending call, for example via
    // WhenAnswered.
    return bus.asyncCall(call);
}

QDBusPendingCall CallIfRunning(const QDBusAbstractInterface& proxy, const QString& method,
                               const QVariantList& arguments) {
    return Send(proxy, proxy.interface(), method, arguments);
}

QDBusPendingCall GetIfRunning(const QDBusAbstractInterface& proxy, const QString& property) {
    // Properties.Get takes (ss), the interface name and the property name, and answers with one
    // variant.
    return Send(proxy, PropertiesInterface, QStringLiteral("Get"), {proxy.interface(), property});
}

} // namespace vok::ui
