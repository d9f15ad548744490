// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/DBusStructures.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <tuple>
#include <vector>

class QAction;
class QMenu;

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

    auto Fields() { return std::tie(Id, Of); }
    auto Fields() const { return std::tie(Id, Of); }
};
using ItemProperties = OfEntry<QVariantMap>;
using ItemPropertiesList = QList<ItemProperties>;
using ItemRemovedProperties = OfEntry<QStringList>;
using ItemRemovedPropertiesList = QList<ItemRemovedProperties>;

// (isvu): an event for an entry, its data and its time.
struct Event {
    int Id = 0;
    QString Name;
    QDBusVariant Data;
    uint Timestamp = 0;

    auto Fields() { return std::tie(Id, Name, Data, Timestamp); }
    auto Fields() const { return std::tie(Id, Name, Data, Timestamp); }
};
using EventList = QList<Event>;

} // namespace vok::ui::dbusmenu

Q_DECLARE_METATYPE(vok::ui::dbusmenu::LayoutItem)
Q_DECLARE_METATYPE(vok::ui::dbusmenu::ItemProperties)
Q_DECLARE_METATYPE(vok::ui::dbusmenu::ItemRemovedProperties)
Q_DECLARE_METATYPE(vok::ui::dbusmenu::Event)

namespace vok::ui {

// A menu as a panel shows it, over D-Bus (com.canonical.dbusmenu,
// interfaces/com.canonical.dbusmenu.xml): the panel draws the entries as they stand and is
// told when one changes; a click there triggers the entry as a click in the menu itself would.
// The menu's entries are those it holds when this is made.
class DBusMenu : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    static const QString Path;

    DBusMenu(QMenu& menu, const QDBusConnection& bus);
    ~DBusMenu() override;
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    // The menu's methods, as the panel calls them. An unknown entry gets an error, but where
    // the protocol has the numbers of unknown entries listed instead.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   vok::ui::dbusmenu::LayoutItem& layout);
    vok::ui::dbusmenu::ItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                             const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const vok::ui::dbusmenu::EventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void ItemsPropertiesUpdated(const vok::ui::dbusmenu::ItemPropertiesList& updatedProps,
                                const vok::ui::dbusmenu::ItemRemovedPropertiesList& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    uint Version() const;
    QString TextDirection() const;
    QString Status() const;
    QStringList IconThemePath() const;

    // The entry numbered id (from 1, in the menu's order); null for the menu itself (0), an
    // unknown number, or an entry gone.
    QAction* EntryOf(int id) const;
    bool Known(int id) const;
    QVariantMap PropertiesOf(int id) const;
    // The caller's error, with why.
    void Refuse(const QString& why);
    void Clicked(int id);
    // Sends the panel the entries that changed since it was last told, in one signal.
    void PublishChanges();

    QDBusConnection bus_;
    std::vector<QPointer<QAction>> entries_;
    // What the panel was last told of each entry, so that only what changed is sent.
    std::vector<QVariantMap> published_;
    bool publishQueued_ = false;
};

// An entry's text as dbusmenu writes it: "_" marks the access key where Qt's "&" does, so a
// "_" of the text itself is doubled and "&&" is a plain "&".
QString DBusMenuLabel(const QString& text);

} // namespace vok::ui
