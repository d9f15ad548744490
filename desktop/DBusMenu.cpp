// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DBusMenu.h"

#include "desktop/DBusAnswers.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMenu>
#include <QTimer>
#include <mutex>

namespace vok::ui::dbusmenu {

// (ia{sv}av): an entry, its properties and, as variants, its own entries.
struct LayoutItem {
    int Id = 0;
    QVariantMap Properties;
    QList<LayoutItem> Children;
};

// (ia{sv}), an entry and its properties, and (ias), the properties an entry no longer has.
// Every entry here always has all of its own, so no (ias) is ever sent; the signal's
// signature needs the type.
template <class Value> struct OfEntry {
    int Id = 0;
    Value Of;
};
using ItemProperties = OfEntry<QVariantMap>;
using ItemRemovedProperties = OfEntry<QStringList>;

QDBusArgument& operator<<(QDBusArgument& argument, const LayoutItem& item) {
    argument.beginStructure();
    argument << item.Id << item.Properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const LayoutItem& child : item.Children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LayoutItem& item) {
    argument.beginStructure();
    argument >> item.Id >> item.Properties;
    argument.beginArray();
    item.Children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.Children.append(qdbus_cast<LayoutItem>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

template <class Value>
QDBusArgument& operator<<(QDBusArgument& argument, const OfEntry<Value>& item) {
    argument.beginStructure();
    argument << item.Id << item.Of;
    argument.endStructure();
    return argument;
}

template <class Value>
const QDBusArgument& operator>>(const QDBusArgument& argument, OfEntry<Value>& item) {
    argument.beginStructure();
    argument >> item.Id >> item.Of;
    argument.endStructure();
    return argument;
}

} // namespace vok::ui::dbusmenu

Q_DECLARE_METATYPE(vok::ui::dbusmenu::LayoutItem)
Q_DECLARE_METATYPE(vok::ui::dbusmenu::ItemProperties)
Q_DECLARE_METATYPE(vok::ui::dbusmenu::ItemRemovedProperties)

namespace vok::ui {

using dbusmenu::ItemProperties;
using dbusmenu::ItemRemovedProperties;
using dbusmenu::LayoutItem;

namespace {

const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QStringList MenuPropertyNames{QStringLiteral("Version"), QStringLiteral("TextDirection"),
                                    QStringLiteral("Status"), QStringLiteral("IconThemePath")};
// The menu itself is number 0 in the protocol.
constexpr int RootId = 0;
// The menu's entries never change, only their state: the layout keeps its first revision.
constexpr uint LayoutRevision = 1;

const QString IntrospectionXml = QStringLiteral(R"xml(<interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
    <arg type="i" name="parentId" direction="in"/>
    <arg type="i" name="recursionDepth" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="u" name="revision" direction="out"/>
    <arg type="(ia{sv}av)" name="layout" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="a(ia{sv})" name="properties" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="name" direction="in"/>
    <arg type="v" name="value" direction="out"/>
  </method>
  <method name="Event">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="eventId" direction="in"/>
    <arg type="v" name="data" direction="in"/>
    <arg type="u" name="timestamp" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg type="a(isvu)" name="events" direction="in"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <method name="AboutToShow">
    <arg type="i" name="id" direction="in"/>
    <arg type="b" name="needUpdate" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="ai" name="updatesNeeded" direction="out"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
    <arg type="a(ia{sv})" name="updatedProps"/>
    <arg type="a(ias)" name="removedProps"/>
  </signal>
  <signal name="LayoutUpdated">
    <arg type="u" name="revision"/>
    <arg type="i" name="parent"/>
  </signal>
  <signal name="ItemActivationRequested">
    <arg type="i" name="id"/>
    <arg type="u" name="timestamp"/>
  </signal>
</interface>
)xml");

void RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<LayoutItem>();
        qDBusRegisterMetaType<ItemProperties>();
        qDBusRegisterMetaType<QList<ItemProperties>>();
        qDBusRegisterMetaType<ItemRemovedProperties>();
        qDBusRegisterMetaType<QList<ItemRemovedProperties>>();
    });
}

// Those of the properties asked for; all of them when none are named.
QVariantMap Chosen(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap chosen;
    for (const QString& name : names) {
        if (const auto found = properties.find(name); found != properties.end()) {
            chosen.insert(name, *found);
        }
    }
    return chosen;
}

QDBusMessage UnknownEntry(const QDBusMessage& call, int id) {
    return call.createErrorReply(QDBusError::InvalidArgs,
                                 QStringLiteral("No menu entry %1").arg(id));
}

} // namespace

const QString DBusMenu::Path = QStringLiteral("/MenuBar");

QString DBusMenuLabel(const QString& text) {
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            label += QStringLiteral("__");
        } else if (c == u'&' && i + 1 < text.size()) {
            // "&&" is a plain "&"; "&x" makes x the access key.
            ++i;
            label += text.at(i) == u'&' ? QStringLiteral("&") : QStringLiteral("_") + text.at(i);
        } else {
            label += c;
        }
    }
    return label;
}

DBusMenu::DBusMenu(QMenu& menu, const QDBusConnection& bus) : bus_(bus) {
    RegisterTypes();
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        entries_.emplace_back(action);
        connect(action, &QAction::changed, this, [this] {
            if (!publishQueued_) {
                publishQueued_ = true;
                // Once for every change one refresh makes, after it.
                QTimer::singleShot(0, this, [this] { PublishChanges(); });
            }
        });
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        published_.push_back(PropertiesOf(static_cast<int>(i + 1)));
    }
    bus_.registerVirtualObject(Path, this, QDBusConnection::SingleNode);
}

DBusMenu::~DBusMenu() {
    bus_.unregisterObject(Path);
}

QAction* DBusMenu::EntryOf(int id) const {
    if (id <= RootId || static_cast<std::size_t>(id) > entries_.size()) {
        return nullptr;
    }
    return entries_[static_cast<std::size_t>(id - 1)].data();
}

bool DBusMenu::Known(int id) const {
    return id == RootId || EntryOf(id) != nullptr;
}

QVariantMap DBusMenu::PropertiesOf(int id) const {
    if (id == RootId) {
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    }
    const QAction* entry = EntryOf(id);
    if (entry == nullptr) {
        return {};
    }
    if (entry->isSeparator()) {
        return {{QStringLiteral("type"), QStringLiteral("separator")},
                {QStringLiteral("visible"), entry->isVisible()}};
    }
    return {{QStringLiteral("label"), DBusMenuLabel(entry->text())},
            {QStringLiteral("enabled"), entry->isEnabled()},
            {QStringLiteral("visible"), entry->isVisible()}};
}

QString DBusMenu::introspect(const QString& /*path*/) const {
    return IntrospectionXml;
}

bool DBusMenu::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    return AnswerCall(message, connection, MenuInterface,
                      [this](const QDBusMessage& call) { return Answer(call); });
}

QDBusMessage DBusMenu::Answer(const QDBusMessage& call) {
    if (call.interface() == PropertiesInterface) {
        return MenuPropertiesAnswer(call);
    }
    const QString member = call.member();
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    if (member == QStringLiteral("GetLayout") && signature == QStringLiteral("iias")) {
        return LayoutAnswer(call);
    }
    if (member == QStringLiteral("GetGroupProperties") && signature == QStringLiteral("aias")) {
        return GroupPropertiesAnswer(call);
    }
    if (member == QStringLiteral("GetProperty") && signature == QStringLiteral("is")) {
        return PropertyAnswer(call);
    }
    if (member == QStringLiteral("Event") && signature == QStringLiteral("isvu")) {
        const int id = arguments.at(0).toInt();
        if (!Known(id)) {
            return UnknownEntry(call, id);
        }
        if (arguments.at(1).toString() == QStringLiteral("clicked")) {
            Clicked(id);
        }
        return call.createReply();
    }
    if (member == QStringLiteral("EventGroup") && signature == QStringLiteral("a(isvu)")) {
        return EventGroupAnswer(call);
    }
    // The entries are always up to date: a panel about to show the menu need read nothing.
    if (member == QStringLiteral("AboutToShow") && signature == QStringLiteral("i")) {
        return call.createReply(QVariant(false));
    }
    if (member == QStringLiteral("AboutToShowGroup") && signature == QStringLiteral("ai")) {
        QList<int> unknown;
        for (const int id : qdbus_cast<QList<int>>(arguments.at(0))) {
            if (!Known(id)) {
                unknown.append(id);
            }
        }
        return call.createReply({QVariant::fromValue(QList<int>()), QVariant::fromValue(unknown)});
    }
    return UnknownMethodAnswer(call);
}

QDBusMessage DBusMenu::LayoutAnswer(const QDBusMessage& call) const {
    const QVariantList arguments = call.arguments();
    const int parent = arguments.at(0).toInt();
    const int depth = arguments.at(1).toInt();
    const QStringList names = arguments.at(2).toStringList();
    if (!Known(parent)) {
        return UnknownEntry(call, parent);
    }
    LayoutItem layout{parent, Chosen(PropertiesOf(parent), names), {}};
    // A depth of 0 asks for the entry alone; the entries have no entries of their own.
    if (parent == RootId && depth != 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const int id = static_cast<int>(i + 1);
            if (EntryOf(id) != nullptr) {
                layout.Children.append({id, Chosen(PropertiesOf(id), names), {}});
            }
        }
    }
    return call.createReply({QVariant(LayoutRevision), QVariant::fromValue(layout)});
}

QDBusMessage DBusMenu::GroupPropertiesAnswer(const QDBusMessage& call) const {
    const QVariantList arguments = call.arguments();
    const QStringList names = arguments.at(1).toStringList();
    QList<ItemProperties> found;
    for (const int id : qdbus_cast<QList<int>>(arguments.at(0))) {
        // Unknown numbers are left out, as the protocol asks.
        if (Known(id)) {
            found.append({id, Chosen(PropertiesOf(id), names)});
        }
    }
    return call.createReply(QVariant::fromValue(found));
}

QDBusMessage DBusMenu::PropertyAnswer(const QDBusMessage& call) const {
    const QVariantList arguments = call.arguments();
    const int id = arguments.at(0).toInt();
    const QString name = arguments.at(1).toString();
    const QVariantMap properties = PropertiesOf(id);
    const auto found = properties.find(name);
    if (!Known(id) || found == properties.end()) {
        return call.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("No property %1 of entry %2").arg(name).arg(id));
    }
    return call.createReply(QVariant::fromValue(QDBusVariant(*found)));
}

QDBusMessage DBusMenu::EventGroupAnswer(const QDBusMessage& call) {
    const auto events = call.arguments().at(0).value<QDBusArgument>();
    QList<int> unknown;
    events.beginArray();
    while (!events.atEnd()) {
        int id = 0;
        QString event;
        QDBusVariant data;
        uint timestamp = 0;
        events.beginStructure();
        events >> id >> event >> data >> timestamp;
        events.endStructure();
        if (!Known(id)) {
            unknown.append(id);
        } else if (event == QStringLiteral("clicked")) {
            Clicked(id);
        }
    }
    events.endArray();
    return call.createReply(QVariant::fromValue(unknown));
}

QDBusMessage DBusMenu::MenuPropertiesAnswer(const QDBusMessage& call) const {
    return PropertiesAnswer(call, MenuInterface, MenuPropertyNames,
                            [](const QString& name) -> QVariant {
                                if (name == QStringLiteral("Version")) {
                                    return QVariant(3U);
                                }
                                if (name == QStringLiteral("TextDirection")) {
                                    return QStringLiteral("ltr");
                                }
                                if (name == QStringLiteral("Status")) {
                                    return QStringLiteral("normal");
                                }
                                return QStringList();
                            });
}

void DBusMenu::Clicked(int id) {
    QAction* entry = EntryOf(id);
    if (entry == nullptr || entry->isSeparator()) {
        return;
    }
    // After the answer: the entry may open a box that waits for the user.
    QTimer::singleShot(0, entry, [entry] { entry->trigger(); });
}

void DBusMenu::PublishChanges() {
    publishQueued_ = false;
    QList<ItemProperties> changed;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        QVariantMap now = PropertiesOf(id);
        if (now != published_[i]) {
            changed.append({id, now});
            published_[i] = std::move(now);
        }
    }
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(Path, MenuInterface, QStringLiteral("ItemsPropertiesUpdated"));
    signal << QVariant::fromValue(changed) << QVariant::fromValue(QList<ItemRemovedProperties>());
    bus_.send(signal);
}

} // namespace vok::ui
