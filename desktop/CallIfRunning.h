// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>
#include <QVariantList>

namespace vok::ui {

// A method of proxy's interface called on its object, starting no service for it: with none
// running the bus answers with an error. Asking a panel or closing a notice never starts one.
QDBusPendingCall CallIfRunning(const QDBusAbstractInterface& proxy, const QString& method,
                               const QVariantList& arguments);

// The same for a method of any object of a service on the bus.
QDBusPendingCall CallIfRunning(const QDBusConnection& bus, const QString& service,
                               const QString& path, const QString& interface, const QString& method,
                               const QVariantList& arguments);

// A property of proxy's interface, read as CallIfRunning calls (never with the proxy's own
// getters, which wait for the answer).
QDBusPendingCall GetIfRunning(const QDBusAbstractInterface& proxy, const QString& property);

} // namespace vok::ui
