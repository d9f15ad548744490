// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PanelHost.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

namespace vok::ui {

class DBusMenu;

// The panel's watcher, with which items register; a panel that hosts items runs it.
inline const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
inline const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// The program's item on a panel that hosts StatusNotifierItems (org.kde.StatusNotifierItem
// over the session bus): its icon, its status (NeedsAttention for the attention look, which
// Qt's own tray icon cannot set without sending a notice of its own), its tooltip and its
// menu. Registered with the panel's watcher when made; gone from the bus when destroyed.
class StatusNotifierItem : public QDBusVirtualObject {
public:
    StatusNotifierItem(QMenu& menu, std::function<void()> activated, const QString& toolTip,
                       PanelLook look);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Each tells the panel, which then reads the item again.
    void SetToolTip(const QString& text);
    void SetLook(PanelLook look);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Pictures; // the look's icon as pixmaps, made when the look changes

    void RegisterWithWatcher();
    QVariant PropertyValue(const QString& name) const;
    QDBusMessage Answer(const QDBusMessage& call);
    void Tell(const QString& signal, const QVariantList& arguments = {});

    QDBusConnection bus_;
    QString service_;
    QMenu& menu_;
    std::function<void()> activated_;
    QString toolTip_;
    PanelLook look_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<DBusMenu> dbusMenu_;
};

} // namespace vok::ui
