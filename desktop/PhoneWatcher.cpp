// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneWatcher.h"

#include "desktop/GnomeCallsReader.h"
#include "desktop/ModemManagerReader.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMetaType>

namespace vok::ui {

PhoneWatcher::PhoneWatcher(PhoneCallEvents events,
                           std::function<void(const std::function<void()>&)> runner)
    : runner_(std::move(runner)), calls_(std::move(events)) {}

PhoneWatcher::~PhoneWatcher() = default;

void PhoneWatcher::Begin() {
    // QtDBus hands an object path to a signal's receiver only once its type is registered.
    qRegisterMetaType<QDBusObjectPath>();
    // The buses are connected to here, not at start-up.
    modem_ = std::make_unique<ModemManagerReader>(QDBusConnection::systemBus(), calls_, runner_);
    gnomeCalls_ =
        std::make_unique<GnomeCallsReader>(QDBusConnection::sessionBus(), calls_, runner_);
    modem_->Begin();
    gnomeCalls_->Begin();
}

} // namespace vok::ui
