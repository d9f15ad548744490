// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/GnomeCallsReader.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QMetaType>
#include <set>
#include <string>
#include <vector>

namespace vok::ui {

namespace {

// The interface is GNOME Calls' src/dbus/org.gnome.Calls.Call.xml.
const QString Service = QStringLiteral("org.gnome.Calls");
// The object manager that lists GNOME Calls' objects and signals their coming and going; each call
// is an object under it.
const QString ManagerPath = QStringLiteral("/org/gnome/Calls");
const QString CallInterface = QStringLiteral("org.gnome.Calls.Call");

} // namespace

GnomeCallsReader::GnomeCallsReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner)
    : PhoneServiceReader(std::move(bus), calls, std::move(runner), PhoneSource::Calls, Service) {}

void GnomeCallsReader::ListenToSignals() {
    // The object manager's signals come from its own path; PropertiesChanged is heard on any path,
    // as each call is its own object, and the handler keeps only those of the call interface.
    Listen(ManagerPath, ObjectManagerInterface, QStringLiteral("InterfacesAdded"),
           [this](const QDBusMessage& message) { InterfacesAdded(message); });
    Listen(ManagerPath, ObjectManagerInterface, QStringLiteral("InterfacesRemoved"),
           [this](const QDBusMessage& message) { InterfacesRemoved(message); });
    Listen({}, PropertiesInterface, QStringLiteral("PropertiesChanged"),
           [this](const QDBusMessage& message) { PropertiesChanged(message); });
}

void GnomeCallsReader::List() {
    // Once left off, the source is never listed again in this run.
    if (off_) {
        return;
    }
    // Each listing gets a fresh number, and the answer is checked against it with Current, so an
    // answer to an earlier listing is dropped.
    const std::uint64_t listing = NewListing();
    Ask(ManagerPath, ObjectManagerInterface, QStringLiteral("GetManagedObjects"), {},
        [this, listing](const QDBusMessage& answer) { Listed(answer, listing); });
}

void GnomeCallsReader::Listed(const QDBusMessage& answer, std::uint64_t listing) {
    // No GNOME Calls: its coming is watched.
    if (off_ || !Current(listing) || answer.type() != QDBusMessage::ReplyMessage) {
        // An error answer leaves listed_ false, so the signal handlers keep ignoring everything
        // until a listing succeeds.
        return;
    }
    std::vector<PhoneCall> calls;
    for (const auto& [path, interfaces] : ManagedObjectsOf(answer)) {
        // One call of an unknown shape abandons the whole listing: none of its calls reach the
        // rules, and ReadCall has already left the source off.
        if (!ReadCall(path, interfaces, calls)) {
            return;
        }
    }
    // Set only after every object was read; until then InterfacesAdded, InterfacesRemoved and
    // PropertiesChanged return at once.
    listed_ = true;
    calls_.Listed(PhoneSource::Calls, calls);
}

// Adds the object to calls when it is a call; false, and the source left off, when it is a
// call of a release not known.
bool GnomeCallsReader::ReadCall(const QString& path,
                                const std::map<QString, QVariantMap>& interfaces,
                                std::vector<PhoneCall>& calls) {
    const auto found = interfaces.find(CallInterface);
    if (found == interfaces.end()) {
        // Objects without the call interface are skipped without error.
        return true;
    }
    const std::optional<PhoneCall> call = CallOf(path, found->second);
    if (!call) {
        LeaveOff();
        return false;
    }
    calls.push_back(*call);
    return true;
}

// A call as GNOME Calls shows it, from every property of its interface; nothing when its
// release is not one whose numbers are known. Its Id (the number) is not kept.
std::optional<PhoneCall> GnomeCallsReader::CallOf(const QString& path,
                                                  const QVariantMap& properties) {
    // The full set of property names goes to the release check, so a release that adds or drops a
    // property is not taken as known.
    std::set<std::string> names;
    for (auto property = properties.keyBegin(); property != properties.keyEnd(); ++property) {
        names.insert(property->toStdString());
    }
    const QVariant state = properties.value(QStringLiteral("State"));
    const QVariant inbound = properties.value(QStringLiteral("Inbound"));
    const QVariant protocol = properties.value(QStringLiteral("Protocol"));
    // A property of another type than expected counts the same as an unknown release.
    if (!GnomeCallsReleaseKnown(names) || !Holds<uint>(state) || !Holds<bool>(inbound) ||
        !Holds<QString>(protocol)) {
        return std::nullopt;
    }
    const std::optional<PhoneCallState> known = GnomeCallsState(state.toUInt());
    // A State number GnomeCallsState does not map also leaves the call unread.
    if (!known) {
        return std::nullopt;
    }
    PhoneCall call;
    call.Path = path.toStdString();
    call.State = *known;
    call.Direction = inbound.toBool() ? PhoneCallDirection::Incoming : PhoneCallDirection::Outgoing;
    call.Kind = GnomeCallsKind(protocol.toString().toStdString());
    return call;
}

void GnomeCallsReader::LeaveOff() {
    off_ = true;
    // A new listing number makes any listing answer still on its way stale, so Listed drops it.
    NewListing();
    calls_.NotRecognised(PhoneSource::Calls);
}

// InterfacesAdded(o path, a{sa{sv}} interfaces)
void GnomeCallsReader::InterfacesAdded(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // Nothing is told before the first listing is in; the listing itself brings the calls present
    // then.
    if (off_ || !listed_ || arguments.size() != 2 || !Holds<QDBusObjectPath>(arguments.at(0))) {
        return;
    }
    std::vector<PhoneCall> added;
    // added stays empty when the new object is not a call; when ReadCall returns false the source
    // is already off.
    if (ReadCall(arguments.at(0).value<QDBusObjectPath>().path(), InterfacesOf(arguments.at(1)),
                 added) &&
        !added.empty()) {
        calls_.Added(PhoneSource::Calls, added.front());
    }
}

// InterfacesRemoved(o path, as interfaces)
void GnomeCallsReader::InterfacesRemoved(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (off_ || !listed_ || arguments.size() != 2 || !Holds<QDBusObjectPath>(arguments.at(0)) ||
        !Holds<QStringList>(arguments.at(1)) ||
        !arguments.at(1).toStringList().contains(CallInterface)) {
        return;
    }
    calls_.Deleted(PhoneSource::Calls,
                   arguments.at(0).value<QDBusObjectPath>().path().toStdString());
}

// PropertiesChanged(s interface, a{sv} changed, as invalidated) of a call.
void GnomeCallsReader::PropertiesChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The first argument names the interface whose properties changed; other interfaces' changes
    // are ignored.
    if (off_ || !listed_ || arguments.size() != 3 || arguments.at(0).toString() != CallInterface) {
        return;
    }
    const QVariantMap changed = PropertiesOf(arguments.at(1));
    const auto state = changed.constFind(QStringLiteral("State"));
    // A change that leaves State alone tells the rules nothing.
    if (state == changed.constEnd()) {
        return;
    }
    const std::optional<PhoneCallState> known =
        Holds<uint>(*state) ? GnomeCallsState(state->toUInt()) : std::nullopt;
    if (!known) {
        LeaveOff();
        return;
    }
    // The call is named by the object path the signal came from.
    calls_.StateChanged(PhoneSource::Calls, message.path().toStdString(), *known);
}

} // namespace vok::ui
