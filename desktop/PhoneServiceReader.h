// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PhoneCalls.h"
#include "desktop/BusWatching.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QDBusServiceWatcher;

namespace vok::ui {

// What both readers of the phone stack share: a service on a bus whose signals are listened
// to, watched for its whole life as it comes and goes, and listed afresh when it comes, its
// calls told to the rules as the source given.
class PhoneServiceReader {
public:
    virtual ~PhoneServiceReader();
    PhoneServiceReader(const PhoneServiceReader&) = delete;
    PhoneServiceReader& operator=(const PhoneServiceReader&) = delete;

    // Listens, then lists what is there: nothing said after the listing is missed.
    void Begin();

protected:
    PhoneServiceReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner,
                       PhoneSource source, QString service);

    virtual void ListenToSignals() = 0;
    virtual void List() = 0;
    // What was read of a service that has gone.
    virtual void Forget() {}

    // A method of the service, answered later; a service not running is not started for it
    // (the bus would start ModemManager or GNOME Calls).
    void Ask(const QString& path, const QString& interface, const QString& method,
             const QVariantList& arguments, std::function<void(const QDBusMessage&)> answered);
    void Listen(const QString& path, const QString& interface, const QString& name,
                std::function<void(const QDBusMessage&)> received);
    // A listing begins: every answer to an earlier one is stale from now on.
    std::uint64_t NewListing();
    std::uint64_t Listing() const { return listing_; }
    bool Current(std::uint64_t listing) const { return listing == listing_; }

    PhoneCalls& calls_;
    bool listed_ = false; // the rules have the listing; from now on each change goes to them

private:
    void OwnerChanged(const QString& owner);

    QDBusConnection bus_;
    HandlerRunner runner_;
    PhoneSource source_;
    QString service_;
    QObject context_; // holds the answers awaited, dropped with the reader
    SignalRelays relays_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    std::uint64_t listing_ = 0;
};

} // namespace vok::ui
