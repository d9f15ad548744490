// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <tuple>

namespace vok::ui {

// A type sent over D-Bus as a structure of its fields, which Fields() names in their order
// (std::tie of them).
template <class T>
concept DBusStructure = requires(T& value, const T& constant) {
    value.Fields();
    constant.Fields();
};

} // namespace vok::ui

// Beside QDBusArgument, in the global namespace, where Qt's marshalling finds them.
template <vok::ui::DBusStructure T>
QDBusArgument& operator<<(QDBusArgument& argument, const T& value) {
    argument.beginStructure();
    std::apply([&argument](const auto&... fields) { (argument << ... << fields); }, value.Fields());
    argument.endStructure();
    return argument;
}

template <vok::ui::DBusStructure T>
const QDBusArgument& operator>>(const QDBusArgument& argument, T& value) {
    argument.beginStructure();
    std::apply([&argument](auto&... fields) { (argument >> ... >> fields); }, value.Fields());
    argument.endStructure();
    return argument;
}
