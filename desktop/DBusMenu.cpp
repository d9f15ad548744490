// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DBusMenu.h"

// Made from interfaces/ at build time.
#include "DBusMenuAdaptor.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMenu>
#include <QTimer>
#include <mutex>

namespace vok::ui::dbusmenu {

// Each child is wrapped in a variant, which marshals it through this same operator through the
// registered metatype. The array is begun with the QDBusVariant type, so an empty child list still
// has the signature av.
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

// Children is cleared first, so reading into an item already in use replaces its entries instead
// of adding to them. Each child variant is cast back to a LayoutItem, which reads its own children
// the same way.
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

} // namespace vok::ui::dbusmenu

namespace vok::ui {

using dbusmenu::ItemProperties;
using dbusmenu::ItemPropertiesList;
using dbusmenu::ItemRemovedProperties;
using dbusmenu::ItemRemovedPropertiesList;
using dbusmenu::LayoutItem;

namespace {

// The menu itself is number 0 in the protocol.
constexpr int RootId = 0;
// The menu's entries never change, only their state: the layout keeps its first revision.
constexpr uint LayoutRevision = 1;

// call_once registers the types once however many menus are made; they must be registered before
// the adaptor is made and the object exported, since marshalling the layout and lists needs them.
void RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<LayoutItem>();
        qDBusRegisterMetaType<ItemProperties>();
        qDBusRegisterMetaType<QList<ItemProperties>>();
        qDBusRegisterMetaType<ItemRemovedProperties>();
        qDBusRegisterMetaType<QList<ItemRemovedProperties>>();
        qDBusRegisterMetaType<dbusmenu::Event>();
        qDBusRegisterMetaType<dbusmenu::EventList>();
        // The adaptor names its arguments' types by these names.
        qRegisterMetaType<dbusmenu::EventList>("vok::ui::dbusmenu::EventList");
        qRegisterMetaType<ItemPropertiesList>("vok::ui::dbusmenu::ItemPropertiesList");
        qRegisterMetaType<ItemRemovedPropertiesList>(
            "vok::ui::dbusmenu::ItemRemovedPropertiesList");
    });
}

// Those of the properties asked for; all of them when none are named.
QVariantMap Chosen(const QVariantMap& properties, const QStringList& names) {
    // An empty name list means every property: {"label", "enabled", "visible"} for a plain entry.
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

QString UnknownEntry(int id) {
    return QStringLiteral("No menu entry %1").arg(id);
}

} // namespace

const QString DBusMenu::Path = QStringLiteral("/MenuBar");

// Traced: "&Save_as" becomes "_Save__as", since "&S" turns into "_S" and "_" into "__". A lone "&"
// as the last character has nothing after it and is kept as it is.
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
            // The character after "&" is consumed here, so "&&x" writes "&" and then "x" as plain
            // text.
            label += text.at(i) == u'&' ? QStringLiteral("&") : QStringLiteral("_") + text.at(i);
        } else {
            label += c;
        }
    }
    return label;
}

// The entries are taken once, in menu order; actions added to the menu later are not shown.
DBusMenu::DBusMenu(QMenu& menu, const QDBusConnection& bus) : bus_(bus) {
    RegisterTypes();
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        entries_.emplace_back(action);
        connect(action, &QAction::changed, this, [this] {
            if (!publishQueued_) {
                // publishQueued_ keeps at most one zero-delay timer pending, so the many changed
                // signals of one refresh give a single PublishChanges after they all ran.
                publishQueued_ = true;
                // Once for every change one refresh makes, after it.
                QTimer::singleShot(0, this, [this] { PublishChanges(); });
            }
        });
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Ids start at 1, so published_[i] holds what entry i + 1 shows now; the first
        // PublishChanges then sends only what changes after construction.
        published_.push_back(PropertiesOf(static_cast<int>(i + 1)));
    }
    // The adaptor is a child of this, so it is deleted with the menu.
    new DBusMenuAdaptor(this); // the menu owns it, as Qt has it
    bus_.registerObject(Path, this, QDBusConnection::ExportAdaptors);
}

DBusMenu::~DBusMenu() {
    // Unregistering stops the bus from routing calls to an object that is going away.
    bus_.unregisterObject(Path);
}

QAction* DBusMenu::EntryOf(int id) const {
    // Id 1 is entries_[0]; 0, negatives and ids past the end give null, and the QPointer gives
    // null for an action already deleted.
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
        // children-display tells the panel that the root opens as a submenu of entries.
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    }
    const QAction* entry = EntryOf(id);
    if (entry == nullptr) {
        return {};
    }
    // A separator has a type and visibility but no label or enabled state.
    if (entry->isSeparator()) {
        return {{QStringLiteral("type"), QStringLiteral("separator")},
                {QStringLiteral("visible"), entry->isVisible()}};
    }
    return {{QStringLiteral("label"), DBusMenuLabel(entry->text())},
            {QStringLiteral("enabled"), entry->isEnabled()},
            {QStringLiteral("visible"), entry->isVisible()}};
}

uint DBusMenu::Version() const {
    return 3;
}

QString DBusMenu::TextDirection() const {
    return QStringLiteral("ltr");
}

QString DBusMenu::Status() const {
    return QStringLiteral("normal");
}

QStringList DBusMenu::IconThemePath() const {
    return {};
}

// calledFromDBus is false when a slot is called directly from C++, and then there is no message to
// answer; after sendErrorReply, QtDBus sends the error instead of the slot's return value.
void DBusMenu::Refuse(const QString& why) {
    // A caller that wants no answer (a click sent as a host does) gets none, an error neither.
    if (calledFromDBus() && message().isReplyRequired()) {
        sendErrorReply(QDBusError::InvalidArgs, why);
    }
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         LayoutItem& layout) {
    if (!Known(parentId)) {
        Refuse(UnknownEntry(parentId));
        return 0;
    }
    // layout is overwritten whole, so children left in the caller's item do not remain.
    layout = {parentId, Chosen(PropertiesOf(parentId), propertyNames), {}};
    // A depth of 0 asks for the entry alone; the entries have no entries of their own.
    if (parentId == RootId && recursionDepth != 0) {
        // Any nonzero depth, -1 for all included, gives the one level that exists: the root's
        // entries.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const int id = static_cast<int>(i + 1);
            // A deleted action is skipped but the other entries keep their numbers, so the ids
            // listed can have gaps.
            if (EntryOf(id) != nullptr) {
                layout.Children.append({id, Chosen(PropertiesOf(id), propertyNames), {}});
            }
        }
    }
    return LayoutRevision;
}

ItemPropertiesList DBusMenu::GetGroupProperties(const QList<int>& ids,
                                                const QStringList& propertyNames) {
    ItemPropertiesList found;
    for (const int id : ids) {
        // Unknown numbers are left out, as the protocol asks.
        if (Known(id)) {
            // The property names asked for but not present are left out of each entry's map.
            found.append({id, Chosen(PropertiesOf(id), propertyNames)});
        }
    }
    return found;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
    const QVariantMap properties = PropertiesOf(id);
    const auto found = properties.find(name);
    // An unknown id gives an empty map, so it fails here as well; a known entry lacking the name,
    // as "label" of a separator, is refused too.
    if (!Known(id) || found == properties.end()) {
        Refuse(QStringLiteral("No property %1 of entry %2").arg(name).arg(id));
        return {};
    }
    return QDBusVariant(*found);
}

void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant& /*data*/,
                     uint /*timestamp*/) {
    if (!Known(id)) {
        Refuse(UnknownEntry(id));
        return;
    }
    // Other events, such as "opened", "closed" or "hovered", are accepted and do nothing.
    if (eventId == QStringLiteral("clicked")) {
        Clicked(id);
    }
}

QList<int> DBusMenu::EventGroup(const dbusmenu::EventList& events) {
    QList<int> unknown;
    for (const dbusmenu::Event& event : events) {
        // Unknown ids are returned as the protocol's error list, while the known events in the
        // same group are still handled.
        if (!Known(event.Id)) {
            unknown.append(event.Id);
        } else if (event.Name == QStringLiteral("clicked")) {
            Clicked(event.Id);
        }
    }
    return unknown;
}

// The entries are always up to date: a panel about to show the menu need read nothing.
bool DBusMenu::AboutToShow(int /*id*/) {
    return false;
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    for (const int id : ids) {
        if (!Known(id)) {
            idErrors.append(id);
        }
    }
    // No entry needs refreshing before it is shown, so the list of ids to update is always empty.
    return {};
}

void DBusMenu::Clicked(int id) {
    QAction* entry = EntryOf(id);
    // A separator or an entry whose action was deleted ignores clicks. The timer below is bound to
    // the entry, so it is dropped if the action is deleted before it fires.
    if (entry == nullptr || entry->isSeparator()) {
        return;
    }
    // After the answer: the entry may open a box that waits for the user.
    QTimer::singleShot(0, entry, [entry] { entry->trigger(); });
}

void DBusMenu::PublishChanges() {
    // Cleared first, so a change made while publishing queues another pass.
    publishQueued_ = false;
    QList<ItemProperties> changed;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        QVariantMap now = PropertiesOf(id);
        // Entries are compared with what was last sent; each one that differs is sent with all its
        // properties and recorded as sent.
        if (now != published_[i]) {
            changed.append({id, now});
            published_[i] = std::move(now);
        }
    }
    // No signal when nothing published differs, as when only an action property outside the label,
    // enabled and visible set changed.
    if (changed.isEmpty()) {
        return;
    }
    // The removed list is always empty, since every entry always sends its full set.
    emit ItemsPropertiesUpdated(changed, ItemRemovedPropertiesList());
}

} // namespace vok::ui
