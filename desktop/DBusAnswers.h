// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vok::ui {

// Answers a call on one of the program's own objects (a QDBusVirtualObject's handleMessage):
// a call of the object's interface, or of its properties, gets answer's reply, if the caller
// wants one; true then. Others (the introspection, which Qt answers) are left: false.
bool AnswerCall(const QDBusMessage& message, const QDBusConnection& connection,
                const QString& interface,
                const std::function<QDBusMessage(const QDBusMessage& call)>& answer);

// The answer to an org.freedesktop.DBus.Properties call (Get or GetAll) on an object whose
// interface has the read-only properties named: their values come from valueOf. Set, an
// unknown interface or name, or arguments of the wrong type get the D-Bus error for it.
QDBusMessage PropertiesAnswer(const QDBusMessage& call, const QString& interface,
                              const QStringList& names,
                              const std::function<QVariant(const QString& name)>& valueOf);

// The error for a call the object has no method for.
QDBusMessage UnknownMethodAnswer(const QDBusMessage& call);

inline const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace vok::ui
