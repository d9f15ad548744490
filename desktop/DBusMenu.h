// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <vector>

class QAction;
class QMenu;

namespace vok::ui {

// A menu as a panel shows it, over D-Bus (com.canonical.dbusmenu): the panel draws the
// entries as they stand and is told when one changes; a click there triggers the entry as a
// click in the menu itself would. The menu's entries are those it holds when this is made.
class DBusMenu : public QDBusVirtualObject {
public:
    static const QString Path;

    DBusMenu(QMenu& menu, const QDBusConnection& bus);
    ~DBusMenu() override;
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // The entry numbered id (from 1, in the menu's order); null for the menu itself (0), an
    // unknown number, or an entry gone.
    QAction* EntryOf(int id) const;
    bool Known(int id) const;
    QVariantMap PropertiesOf(int id) const;
    QDBusMessage Answer(const QDBusMessage& call);
    QDBusMessage LayoutAnswer(const QDBusMessage& call) const;
    QDBusMessage GroupPropertiesAnswer(const QDBusMessage& call) const;
    QDBusMessage PropertyAnswer(const QDBusMessage& call) const;
    QDBusMessage EventGroupAnswer(const QDBusMessage& call);
    QDBusMessage MenuPropertiesAnswer(const QDBusMessage& call) const;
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
