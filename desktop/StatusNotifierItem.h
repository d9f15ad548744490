// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/DBusStructures.h"
#include "desktop/PanelHost.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <tuple>

class QMenu;

namespace vok::ui::sni {

// (iiay): width, height and ARGB32 pixels in network byte order.
struct IconPixmap {
    int Width = 0;
    int Height = 0;
    QByteArray Bytes;

    auto Fields() { return std::tie(Width, Height, Bytes); }
    auto Fields() const { return std::tie(Width, Height, Bytes); }
};
using IconPixmaps = QList<IconPixmap>;

// (sa(iiay)ss): an icon's name and pixmaps, a title and a text.
struct ToolTip {
    QString IconName;
    IconPixmaps Pixmaps;
    QString Title;
    QString Text;

    auto Fields() { return std::tie(IconName, Pixmaps, Title, Text); }
    auto Fields() const { return std::tie(IconName, Pixmaps, Title, Text); }
};

} // namespace vok::ui::sni

Q_DECLARE_METATYPE(vok::ui::sni::IconPixmap)
Q_DECLARE_METATYPE(vok::ui::sni::ToolTip)

namespace vok::ui {

class DBusMenu;

// The program's item on a panel that hosts StatusNotifierItems (org.kde.StatusNotifierItem
// over the session bus, interfaces/org.kde.StatusNotifierItem.xml): its icon, its status
// (NeedsAttention for the attention look, which Qt's own tray icon cannot set without sending
// a notice of its own), its tooltip and its menu. On the bus from when it is made until it is
// destroyed; its owner registers Service() with the panel's watcher.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ None)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(vok::ui::sni::IconPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ None)
    Q_PROPERTY(vok::ui::sni::IconPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ AttentionIconName)
    Q_PROPERTY(vok::ui::sni::IconPixmaps AttentionIconPixmap READ AttentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ None)
    Q_PROPERTY(vok::ui::sni::ToolTip ToolTip READ ToolTip)

public:
    StatusNotifierItem(QMenu& menu, std::function<void()> activated, const QString& toolTip,
                       PanelLook look);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // The bus name the item is found by.
    const QString& Service() const { return service_; }

    // Each tells the panel, which then reads the item again.
    void SetToolTip(const QString& text);
    void SetLook(PanelLook look);

    // The item's methods, as the panel calls them.
    void Activate(int x, int y);
    void ContextMenu(int x, int y);
    // A middle click, the wheel and a token for the window to come: nothing here uses them.
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString& orientation);
    void ProvideXdgActivationToken(const QString& token);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    struct Pictures; // the look's icon as pixmaps, made when the look changes

    QString Category() const;
    QString Id() const;
    QString Title() const;
    QString Status() const;
    int WindowId() const;
    QDBusObjectPath Menu() const;
    bool ItemIsMenu() const;
    QString IconName() const;
    sni::IconPixmaps IconPixmap() const;
    QString AttentionIconName() const;
    sni::IconPixmaps AttentionIconPixmap() const;
    sni::ToolTip ToolTip() const;
    QString None() const;
    sni::IconPixmaps NoPixmaps() const;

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
