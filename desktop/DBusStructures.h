// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>

namespace vok::ui {

// A D-Bus structure of these fields, in their order, written and read back.
template <class... Fields>
QDBusArgument& PutStructure(QDBusArgument& argument, const Fields&... fields) {
    argument.beginStructure();
    (argument << ... << fields);
    argument.endStructure();
    return argument;
}

template <class... Fields>
const QDBusArgument& GetStructure(const QDBusArgument& argument, Fields&... fields) {
    argument.beginStructure();
    (argument >> ... >> fields);
    argument.endStructure();
    return argument;
}

} // namespace vok::ui
