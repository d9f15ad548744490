// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/ModemManagerReader.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QMetaType>

namespace vok::ui {

namespace {

const QString Service = QStringLiteral("org.freedesktop.ModemManager1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString VoiceInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice");
const QString CallInterface = QStringLiteral("org.freedesktop.ModemManager1.Call");

// An object path given as the first argument of a message; empty for anything else.
QString PathArgument(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // An empty path tells the callers to ignore the message.
    if (arguments.isEmpty() || !Holds<QDBusObjectPath>(arguments.at(0))) {
        return {};
    }
    return arguments.at(0).value<QDBusObjectPath>().path();
}

std::int64_t IntegerOr(const QVariant& value, std::int64_t otherwise) {
    // Only an int counts; any other type, or an absent property, gives otherwise, so a call
    // without State is read as state 0.
    return Holds<int>(value) ? value.toInt() : otherwise;
}

} // namespace

ModemManagerReader::ModemManagerReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner)
    : PhoneServiceReader(std::move(bus), calls, std::move(runner), PhoneSource::Modem, Service) {}

void ModemManagerReader::ListenToSignals() {
    // A modem coming or going starts the whole listing over instead of being followed one by one.
    Listen(ManagerPath, ObjectManagerInterface, QStringLiteral("InterfacesAdded"),
           [this](const QDBusMessage&) { List(); });
    Listen(ManagerPath, ObjectManagerInterface, QStringLiteral("InterfacesRemoved"),
           [this](const QDBusMessage&) { List(); });
    // Modem.Voice signals come from each modem's own path, so any path is heard.
    Listen({}, VoiceInterface, QStringLiteral("CallAdded"),
           [this](const QDBusMessage& message) { CallAdded(message); });
    Listen({}, VoiceInterface, QStringLiteral("CallDeleted"),
           [this](const QDBusMessage& message) { CallDeleted(message); });
    Listen({}, CallInterface, QStringLiteral("StateChanged"),
           [this](const QDBusMessage& message) { CallStateChanged(message); });
}

void ModemManagerReader::Forget() {
    read_.clear();
    awaited_ = 0;
}

// The modems first, then each one's calls, then each call's properties.
void ModemManagerReader::List() {
    // The new number comes first, so answers to the earlier listing are dropped before its reads
    // are forgotten.
    const std::uint64_t listing = NewListing();
    Forget();
    // The one answer awaited so far is GetManagedObjects' own.
    awaited_ = 1;
    Ask(ManagerPath, ObjectManagerInterface, QStringLiteral("GetManagedObjects"), {},
        [this, listing](const QDBusMessage& answer) { ModemsListed(answer, listing); });
}

void ModemManagerReader::ModemsListed(const QDBusMessage& answer, std::uint64_t listing) {
    if (!Current(listing)) {
        return;
    }
    // No ModemManager: its coming is watched.
    if (answer.type() != QDBusMessage::ReplyMessage) {
        // No further steps will come for this listing, so the count is emptied.
        awaited_ = 0;
        return;
    }
    for (const auto& [path, interfaces] : ManagedObjectsOf(answer)) {
        if (interfaces.count(VoiceInterface) == 0) {
            continue;
        }
        // Counted before the question is sent, so the count cannot reach zero while this modem's
        // answer is still owed.
        ++awaited_;
        Ask(path, VoiceInterface, QStringLiteral("ListCalls"), {},
            [this, listing](const QDBusMessage& calls) { CallsListed(calls, listing); });
    }
    // Ends the manager's own step; with no voice modem the count goes from 1 to 0 and the rules
    // get an empty list.
    ListingStepDone(listing);
}

void ModemManagerReader::CallsListed(const QDBusMessage& answer, std::uint64_t listing) {
    if (!Current(listing)) {
        return;
    }
    // QtDBus gives ao as a list of paths read off an argument.
    if (answer.type() == QDBusMessage::ReplyMessage && answer.signature() == QStringLiteral("ao")) {
        QList<QDBusObjectPath> paths;
        answer.arguments().at(0).value<QDBusArgument>() >> paths;
        for (const QDBusObjectPath& path : paths) {
            // Each ReadCall adds its answer to the count before this step is done, so the count
            // cannot reach zero early.
            ReadCall(path.path());
        }
    }
    ListingStepDone(listing);
}

// The call's State and Direction; the Number among its properties is left unread.
void ModemManagerReader::ReadCall(const QString& path) {
    // The read carries the current listing, so its answer is dropped if a new listing begins
    // first.
    const std::uint64_t listing = Listing();
    // Before the listing is in, a read is one more step of it; after, its answer is told to the
    // rules as an added call.
    if (!listed_) {
        ++awaited_;
    }
    Ask(path, PropertiesInterface, QStringLiteral("GetAll"), {CallInterface},
        [this, path, listing](const QDBusMessage& answer) { CallRead(path, answer, listing); });
}

void ModemManagerReader::CallRead(const QString& path, const QDBusMessage& answer,
                                  std::uint64_t listing) {
    if (!Current(listing)) {
        return;
    }
    // Decided when the answer comes, not when the read was asked.
    const bool partOfListing = !listed_;
    // A call deleted before it was read is answered with an error.
    if (answer.type() == QDBusMessage::ReplyMessage && answer.arguments().size() == 1 &&
        answer.signature() == QStringLiteral("a{sv}")) {
        const QVariantMap properties = PropertiesOf(answer.arguments().at(0));
        PhoneCall call;
        call.Path = path.toStdString();
        call.State = ModemCallState(IntegerOr(properties.value(QStringLiteral("State")), 0));
        call.Direction =
            ModemCallDirection(IntegerOr(properties.value(QStringLiteral("Direction")), 0));
        call.Kind = PhoneCallKind::Cellular;
        // Kept during the listing too, so StateChanged and CallDeleted can act on it before the
        // rules get the list.
        read_[path] = call;
        if (!partOfListing) {
            calls_.Added(PhoneSource::Modem, call);
        }
    }
    // A failed read still ends its step, so one call deleted in between cannot hold the listing
    // back.
    if (partOfListing) {
        ListingStepDone(listing);
    }
}

void ModemManagerReader::ListingStepDone(std::uint64_t listing) {
    // With the manager, one modem and two calls: 1, up to 2 for the modem, 1 after the manager
    // step, 3 after two reads are asked, 2 after the modem step, then 1 and 0 as the reads come
    // back, and the list goes out.
    if (!Current(listing) || listed_ || --awaited_ > 0) {
        return;
    }
    std::vector<PhoneCall> calls;
    // The list is in path order, as the map keeps it.
    for (const auto& [path, call] : read_) {
        calls.push_back(call);
    }
    listed_ = true;
    calls_.Listed(PhoneSource::Modem, calls);
}

void ModemManagerReader::CallAdded(const QDBusMessage& message) {
    const QString path = PathArgument(message);
    if (!path.isEmpty()) {
        ReadCall(path);
    }
}

void ModemManagerReader::CallDeleted(const QDBusMessage& message) {
    const QString path = PathArgument(message);
    // Only a call already read is forgotten; before the listing is in it just leaves read_, and
    // the rules never hear of it.
    if (read_.erase(path) > 0 && listed_) {
        calls_.Deleted(PhoneSource::Modem, path.toStdString());
    }
}

// StateChanged(i old, i new, u reason), from a call already read: a call not yet read is
// taken up with the state its properties give, which is as new.
void ModemManagerReader::CallStateChanged(const QDBusMessage& message) {
    const auto found = read_.find(message.path());
    const QVariantList arguments = message.arguments();
    if (found == read_.end() || arguments.size() != 3) {
        return;
    }
    const PhoneCallState state = ModemCallState(IntegerOr(arguments.at(1), 0));
    // An Unknown state leaves the stored one as it was, yet once listed it is still passed to the
    // rules.
    if (state != PhoneCallState::Unknown) {
        found->second.State = state;
    }
    if (listed_) {
        calls_.StateChanged(PhoneSource::Modem, found->first.toStdString(), state);
    }
}

} // namespace vok::ui
