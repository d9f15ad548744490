// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DBusAnswers.h"

#include <QDBusError>
#include <QDBusVariant>
#include <QVariantMap>

namespace vok::ui {

bool AnswerCall(const QDBusMessage& message, const QDBusConnection& connection,
                const QString& interface,
                const std::function<QDBusMessage(const QDBusMessage& call)>& answer) {
    // Both the object's own interface and Properties go to answer, which must tell them apart;
    // anything else returns false so the caller can leave it to Qt.
    if (message.interface() != interface && message.interface() != PropertiesInterface) {
        return false;
    }
    const QDBusMessage reply = answer(message);
    // answer runs even for calls that want no reply, so its effects still happen; only sending the
    // reply is skipped.
    if (message.isReplyRequired()) {
        connection.send(reply);
    }
    return true;
}

QDBusMessage UnknownMethodAnswer(const QDBusMessage& call) {
    // The error text names the member with its argument signature, as "Frob(si)" for a call Frob
    // with a string and an int.
    return call.createErrorReply(QDBusError::UnknownMethod, call.member() + QStringLiteral("(") +
                                                                call.signature() +
                                                                QStringLiteral(")"));
}

QDBusMessage PropertiesAnswer(const QDBusMessage& call, const QString& interface,
                              const QStringList& names,
                              const std::function<QVariant(const QString& name)>& valueOf) {
    const QVariantList arguments = call.arguments();
    const QString member = call.member();
    // Requiring the signature is what keeps at(0) and at(1) below in range: "ss" has two arguments
    // and "s" has one.
    const bool get = member == QStringLiteral("Get") && call.signature() == QStringLiteral("ss");
    const bool getAll =
        member == QStringLiteral("GetAll") && call.signature() == QStringLiteral("s");
    // Set is refused before any signature check, so every Set gets PropertyReadOnly whatever its
    // arguments.
    if (member == QStringLiteral("Set")) {
        return call.createErrorReply(QDBusError::PropertyReadOnly,
                                     QStringLiteral("The properties are read-only"));
    }
    if (!get && !getAll) {
        return call.createErrorReply(QDBusError::UnknownMethod, member);
    }
    // An empty interface asks for the property of whichever interface has it.
    const QString asked = arguments.at(0).toString();
    if (!asked.isEmpty() && asked != interface) {
        return call.createErrorReply(QDBusError::UnknownInterface, asked);
    }
    if (getAll) {
        QVariantMap all;
        for (const QString& name : names) {
            all.insert(name, valueOf(name));
        }
        // GetAll answers a{sv} with a value for every name in names, each from valueOf.
        return call.createReply(QVariant::fromValue(all));
    }
    const QString name = arguments.at(1).toString();
    if (!names.contains(name)) {
        return call.createErrorReply(QDBusError::UnknownProperty, name);
    }
    // Get answers a single variant (v), so the value is wrapped in a QDBusVariant rather than sent
    // as its bare type.
    return call.createReply(QVariant::fromValue(QDBusVariant(valueOf(name))));
}

} // namespace vok::ui
