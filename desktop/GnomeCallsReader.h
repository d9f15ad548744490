// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PhoneServiceReader.h"

#include <map>
#include <optional>
#include <vector>

namespace vok::ui {

// GNOME Calls' calls on the session bus, told to the rules: its object manager lists them and
// says when one comes or goes, and each call says when its State changes. A release whose
// calls are not of a known shape, or whose State is not a known number, is left off for good.
class GnomeCallsReader : public PhoneServiceReader {
public:
    GnomeCallsReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner);

private:
    void ListenToSignals() override;
    void List() override;
    void Listed(const QDBusMessage& answer, std::uint64_t listing);
    void InterfacesAdded(const QDBusMessage& message);
    void InterfacesRemoved(const QDBusMessage& message);
    void PropertiesChanged(const QDBusMessage& message);
    bool ReadCall(const QString& path, const std::map<QString, QVariantMap>& interfaces,
                  std::vector<PhoneCall>& calls);
    std::optional<PhoneCall> CallOf(const QString& path, const QVariantMap& properties);
    void LeaveOff();

    bool off_ = false;
};

} // namespace vok::ui
