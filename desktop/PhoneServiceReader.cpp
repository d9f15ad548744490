// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneServiceReader.h"

#include "desktop/CallIfRunning.h"

#include <QDBusServiceWatcher>

namespace vok::ui {

// relays_ is given the member runner_, which is declared before it and already holds the moved
// function; the parameter runner has been moved from by then.
PhoneServiceReader::PhoneServiceReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner,
                                       PhoneSource source, QString service)
    : calls_(calls), bus_(bus), runner_(std::move(runner)), source_(source),
      service_(std::move(service)), relays_(bus, runner_) {}

PhoneServiceReader::~PhoneServiceReader() = default;

void PhoneServiceReader::Begin() {
    // Without a connected bus nothing is listened to, watched or listed, and the reader stays
    // silent.
    if (!bus_.isConnected()) {
        return;
    }
    // Signals are hooked before the watcher and the first listing, so a change said while that
    // listing is on its way still arrives.
    ListenToSignals();
    watcher_ = std::make_unique<QDBusServiceWatcher>(service_, bus_,
                                                     QDBusServiceWatcher::WatchForOwnerChange);
    // The connection is tied to context_, so it goes with the reader, and each owner change runs
    // through runner_ as the other events do.
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, &context_,
                     [this](const QString&, const QString&, const QString& owner) {
                         runner_([&] { OwnerChanged(owner); });
                     });
    List();
}

// The service gone (restarted, crashed) or back: a new one is listed afresh.
void PhoneServiceReader::OwnerChanged(const QString& owner) {
    // Bumping the listing first makes the answers of any listing still under way stale before the
    // old calls are forgotten and told vanished.
    NewListing();
    Forget();
    calls_.Vanished(source_);
    // An empty owner means the service has gone: nothing is listed until a new owner appears.
    if (!owner.isEmpty()) {
        List();
    }
}

std::uint64_t PhoneServiceReader::NewListing() {
    listed_ = false;
    // Each listing gets a new number; an answer carrying an older one fails Current and is ignored
    // by the readers that check it.
    return ++listing_;
}

void PhoneServiceReader::Ask(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments,
                             std::function<void(const QDBusMessage&)> answered) {
    // Answers are tied to context_, so none arrives after the reader is gone, and each runs
    // through runner_.
    WhenAnswered(CallIfRunning(bus_, service_, path, interface, method, arguments), context_,
                 runner_, std::move(answered));
}

void PhoneServiceReader::Listen(const QString& path, const QString& interface, const QString& name,
                                std::function<void(const QDBusMessage&)> received) {
    relays_.Listen(service_, path, interface, name, std::move(received));
}

} // namespace vok::ui
