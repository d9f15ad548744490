// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/BusWatching.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace vok::ui {

SignalRelay::SignalRelay(HandlerRunner runner, std::function<void(const QDBusMessage&)> received)
    : runner_(std::move(runner)), received_(std::move(received)) {}

void SignalRelay::Received(const QDBusMessage& message) {
    // The lambda captures message by reference, so it is valid only while runner runs it; runner
    // receives it as a temporary std::function.
    runner_([&] { received_(message); });
}

SignalRelays::SignalRelays(QDBusConnection bus, HandlerRunner runner)
    : bus_(std::move(bus)), runner_(std::move(runner)) {}

// The body runs before listening_ is destroyed, so each relay is disconnected while it still
// exists. QtDBus matches a disconnect on the same service, path, interface, name, receiver and
// slot it was connected with, which is why all of them are kept.
SignalRelays::~SignalRelays() {
    for (const Listening& listening : listening_) {
        bus_.disconnect(listening.Service, listening.Path, listening.Interface, listening.Name,
                        listening.Relay.get(), SLOT(Received(QDBusMessage)));
    }
}

void SignalRelays::Listen(const QString& service, const QString& path, const QString& interface,
                          const QString& name, std::function<void(const QDBusMessage&)> received) {
    // Each Listen gets its own relay, since a relay holds one handler; the unique_ptr keeps its
    // address fixed while listening_ grows.
    auto relay = std::make_unique<SignalRelay>(runner_, std::move(received));
    bus_.connect(service, path, interface, name, relay.get(), SLOT(Received(QDBusMessage)));
    listening_.push_back({service, path, interface, name, std::move(relay)});
}

void WhenAnswered(const QDBusPendingCall& pending, QObject& context, const HandlerRunner& runner,
                  std::function<void(const QDBusMessage&)> answered) {
    // The watcher is a child of context, so if context is destroyed first the watcher goes with it
    // and answered is never called.
    auto* watcher = new QDBusPendingCallWatcher(pending, &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
                     [runner, answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                         // deleteLater, not delete, because the watcher is still inside its own
                         // finished signal.
                         done->deleteLater();
                         // An error answer arrives here as an error message too, so answered must
                         // check its type.
                         const QDBusMessage answer = done->reply();
                         runner([&] { answered(answer); });
                     });
}

namespace {

// Reads a{sa{sv}} at the argument's place; QtDBus gives each value as a plain QVariant.
std::map<QString, QVariantMap> ReadInterfaces(const QDBusArgument& argument) {
    std::map<QString, QVariantMap> interfaces;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QVariantMap properties;
        argument.beginMapEntry();
        argument >> name >> properties;
        argument.endMapEntry();
        // A repeated interface name keeps the properties read last.
        interfaces[name] = properties;
    }
    argument.endMap();
    return interfaces;
}

} // namespace

QVariantMap PropertiesOf(const QVariant& value) {
    QVariantMap properties;
    // A value not marshalled as a QDBusArgument, such as a plain string, gives an empty map.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        // Checking the signature first keeps the >> from reading data of another shape.
        if (argument.currentSignature() == QStringLiteral("a{sv}")) {
            argument >> properties;
        }
    }
    return properties;
}

std::map<QString, QVariantMap> InterfacesOf(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return {};
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("a{sa{sv}}")) {
        return {};
    }
    return ReadInterfaces(argument);
}

std::map<QString, std::map<QString, QVariantMap>> ManagedObjectsOf(const QDBusMessage& answer) {
    std::map<QString, std::map<QString, QVariantMap>> objects;
    // Only a reply with one argument of exactly this signature is read; an error reply or any
    // other shape gives an empty map, the same as an object manager with no objects.
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1 ||
        answer.signature() != QStringLiteral("a{oa{sa{sv}}}")) {
        return objects;
    }
    const auto argument = answer.arguments().at(0).value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        argument.beginMapEntry();
        argument >> path;
        // ReadInterfaces reads the inner map in place, between beginMapEntry and endMapEntry,
        // because both share the argument's read position.
        objects[path.path()] = ReadInterfaces(argument);
        argument.endMapEntry();
    }
    argument.endMap();
    return objects;
}

} // namespace vok::ui
