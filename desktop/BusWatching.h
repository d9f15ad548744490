// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDBusArgument;

namespace vok::ui {

// The freedesktop interfaces every reader of a service asks.
inline const QString ObjectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
inline const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Whether a value off the bus is of the type its reader takes it for.
template <class T> bool Holds(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<T>();
}

// Runs a handler of the bus's events so that no error leaves it into Qt's event loop (the
// windows' handler guard, passed down by the owner).
using HandlerRunner = std::function<void(const std::function<void()>&)>;

// A signal of a service handed to a function with its message (its path and arguments):
// QtDBus delivers signals to slots only.
class SignalRelay : public QObject {
    Q_OBJECT
public:
    SignalRelay(HandlerRunner runner, std::function<void(const QDBusMessage&)> received);

public Q_SLOTS:
    void Received(const QDBusMessage& message);

private:
    HandlerRunner runner_;
    std::function<void(const QDBusMessage&)> received_;
};

// The signals a reader listens to, for as long as it lives.
class SignalRelays {
public:
    SignalRelays(QDBusConnection bus, HandlerRunner runner);
    ~SignalRelays();
    SignalRelays(const SignalRelays&) = delete;
    SignalRelays& operator=(const SignalRelays&) = delete;

    // A signal of the service from any of its objects when path is empty.
    void Listen(const QString& service, const QString& path, const QString& interface,
                const QString& name, std::function<void(const QDBusMessage&)> received);

private:
    struct Listening {
        QString Service, Path, Interface, Name;
        std::unique_ptr<SignalRelay> Relay;
    };
    QDBusConnection bus_;
    HandlerRunner runner_;
    std::vector<Listening> listening_;
};

// Hands the answer (or error) to a call made to answered, once it comes.
void WhenAnswered(const QDBusPendingCall& pending, QObject& context, const HandlerRunner& runner,
                  std::function<void(const QDBusMessage&)> answered);

// Properties from a{sv}; nothing for anything else.
QVariantMap PropertiesOf(const QVariant& value);
// Each interface's properties, from a{sa{sv}}; nothing for anything else.
std::map<QString, QVariantMap> InterfacesOf(const QVariant& value);
// Each object's interfaces, from an object manager's a{oa{sa{sv}}}.
std::map<QString, std::map<QString, QVariantMap>> ManagedObjectsOf(const QDBusMessage& answer);

} // namespace vok::ui
