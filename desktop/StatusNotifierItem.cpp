// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StatusNotifierItem.h"

#include "desktop/DBusAnswers.h"
#include "desktop/DBusMenu.h"
#include "desktop/PanelPictures.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <mutex>

namespace vok::ui::sni {

// (iiay): width, height and ARGB32 pixels in network byte order.
struct IconPixmap {
    int Width = 0;
    int Height = 0;
    QByteArray Bytes;
};
using IconPixmaps = QList<IconPixmap>;

// (sa(iiay)ss): an icon's name and pixmaps, a title and a text.
struct ToolTip {
    QString IconName;
    IconPixmaps Pixmaps;
    QString Title;
    QString Text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.Width << pixmap.Height << pixmap.Bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.Width >> pixmap.Height >> pixmap.Bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ToolTip& tip) {
    argument.beginStructure();
    argument << tip.IconName << tip.Pixmaps << tip.Title << tip.Text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ToolTip& tip) {
    argument.beginStructure();
    argument >> tip.IconName >> tip.Pixmaps >> tip.Title >> tip.Text;
    argument.endStructure();
    return argument;
}

} // namespace vok::ui::sni

Q_DECLARE_METATYPE(vok::ui::sni::IconPixmap)
Q_DECLARE_METATYPE(vok::ui::sni::ToolTip)

namespace vok::ui {

using sni::IconPixmaps;

// A look's icon: its theme name when the theme has it, else none, and its pixmaps.
struct StatusNotifierItem::Pictures {
    QString IconName;
    IconPixmaps Icon;
    QString AttentionName;
    IconPixmaps Attention;
};

namespace {

const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString Title = QStringLiteral("Vok Timer");
const QStringList ItemPropertyNames{QStringLiteral("Category"),
                                    QStringLiteral("Id"),
                                    QStringLiteral("Title"),
                                    QStringLiteral("Status"),
                                    QStringLiteral("WindowId"),
                                    QStringLiteral("IconThemePath"),
                                    QStringLiteral("Menu"),
                                    QStringLiteral("ItemIsMenu"),
                                    QStringLiteral("IconName"),
                                    QStringLiteral("IconPixmap"),
                                    QStringLiteral("OverlayIconName"),
                                    QStringLiteral("OverlayIconPixmap"),
                                    QStringLiteral("AttentionIconName"),
                                    QStringLiteral("AttentionIconPixmap"),
                                    QStringLiteral("AttentionMovieName"),
                                    QStringLiteral("ToolTip")};
// The sizes panels draw at, at one and two device pixels a pixel.
constexpr std::array<int, 2> PixmapSizes{22, 48};

const QString IntrospectionXml = QStringLiteral(R"xml(<interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <method name="ContextMenu">
    <arg name="x" type="i" direction="in"/>
    <arg name="y" type="i" direction="in"/>
  </method>
  <method name="Activate">
    <arg name="x" type="i" direction="in"/>
    <arg name="y" type="i" direction="in"/>
  </method>
  <method name="SecondaryActivate">
    <arg name="x" type="i" direction="in"/>
    <arg name="y" type="i" direction="in"/>
  </method>
  <method name="Scroll">
    <arg name="delta" type="i" direction="in"/>
    <arg name="orientation" type="s" direction="in"/>
  </method>
  <method name="ProvideXdgActivationToken">
    <arg name="token" type="s" direction="in"/>
  </method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus">
    <arg name="status" type="s"/>
  </signal>
</interface>
)xml");

void RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<sni::IconPixmap>();
        qDBusRegisterMetaType<IconPixmaps>();
        qDBusRegisterMetaType<sni::ToolTip>();
    });
}

IconPixmaps PixmapsOf(PanelLook look) {
    const QIcon icon = IconOf(look);
    IconPixmaps pixmaps;
    for (const int size : PixmapSizes) {
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        if (image.size() != QSize(size, size)) {
            image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        QByteArray bytes(static_cast<qsizetype>(size) * size * 4, Qt::Uninitialized);
        auto* out = reinterpret_cast<quint32*>(bytes.data());
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                *out++ = qToBigEndian(line[x]);
            }
        }
        pixmaps.append({size, size, bytes});
    }
    return pixmaps;
}

QString StatusOf(PanelLook look) {
    return look == PanelLook::Attention ? QStringLiteral("NeedsAttention")
                                        : QStringLiteral("Active");
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QMenu& menu, std::function<void()> activated,
                                       const QString& toolTip, PanelLook look)
    : bus_(QDBusConnection::sessionBus()), menu_(menu), activated_(std::move(activated)),
      toolTip_(toolTip), look_(look),
      pictures_(std::make_unique<Pictures>(Pictures{ThemeIconNameOf(look), PixmapsOf(look),
                                                    ThemeIconNameOf(PanelLook::Attention),
                                                    PixmapsOf(PanelLook::Attention)})) {
    RegisterTypes();
    // The menu first: the panel reads it as soon as the item registers.
    dbusMenu_ = std::make_unique<DBusMenu>(menu_, bus_);
    bus_.registerVirtualObject(ItemPath, this, QDBusConnection::SingleNode);
    // A name of the form panels expect; without one (a bus that refuses it) the connection's
    // own name serves, which the watcher takes too.
    const QString name =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    service_ = bus_.registerService(name) ? name : bus_.baseService();
    RegisterWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem() {
    bus_.unregisterObject(ItemPath);
    if (service_ != bus_.baseService()) {
        bus_.unregisterService(service_);
    }
}

void StatusNotifierItem::RegisterWithWatcher() {
    QDBusMessage registration = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, WatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    registration << service_;
    registration.setAutoStartService(false);
    // The answer tells nothing the item needs: a watcher that goes takes the item with it, and
    // one that comes gets a new item.
    bus_.asyncCall(registration);
}

void StatusNotifierItem::SetToolTip(const QString& text) {
    toolTip_ = text;
    Tell(QStringLiteral("NewToolTip"));
}

void StatusNotifierItem::SetLook(PanelLook look) {
    const bool statusChanged = StatusOf(look) != StatusOf(look_);
    look_ = look;
    pictures_->IconName = ThemeIconNameOf(look);
    pictures_->Icon = PixmapsOf(look);
    Tell(QStringLiteral("NewIcon"));
    if (statusChanged) {
        Tell(QStringLiteral("NewStatus"), {StatusOf(look)});
    }
}

void StatusNotifierItem::Tell(const QString& signal, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(ItemPath, ItemInterface, signal);
    message.setArguments(arguments);
    bus_.send(message);
}

QVariant StatusNotifierItem::PropertyValue(const QString& name) const {
    if (name == QStringLiteral("Category")) {
        return QStringLiteral("ApplicationStatus");
    }
    if (name == QStringLiteral("Id")) {
        return QCoreApplication::applicationName();
    }
    if (name == QStringLiteral("Title")) {
        return Title;
    }
    if (name == QStringLiteral("Status")) {
        return StatusOf(look_);
    }
    if (name == QStringLiteral("WindowId")) {
        return 0;
    }
    if (name == QStringLiteral("Menu")) {
        return QVariant::fromValue(QDBusObjectPath(DBusMenu::Path));
    }
    if (name == QStringLiteral("ItemIsMenu")) {
        return false;
    }
    if (name == QStringLiteral("IconName")) {
        return pictures_->IconName;
    }
    if (name == QStringLiteral("IconPixmap")) {
        return QVariant::fromValue(pictures_->Icon);
    }
    if (name == QStringLiteral("AttentionIconName")) {
        return pictures_->AttentionName;
    }
    if (name == QStringLiteral("AttentionIconPixmap")) {
        return QVariant::fromValue(pictures_->Attention);
    }
    if (name == QStringLiteral("OverlayIconPixmap")) {
        return QVariant::fromValue(IconPixmaps());
    }
    if (name == QStringLiteral("ToolTip")) {
        // The status line is the title: hosts show it in bold, or alone.
        return QVariant::fromValue(sni::ToolTip{QString(), IconPixmaps(), toolTip_, QString()});
    }
    return QString(); // IconThemePath, OverlayIconName, AttentionMovieName: none
}

QString StatusNotifierItem::introspect(const QString& /*path*/) const {
    return IntrospectionXml;
}

bool StatusNotifierItem::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
    return AnswerCall(message, connection, ItemInterface,
                      [this](const QDBusMessage& call) { return Answer(call); });
}

QDBusMessage StatusNotifierItem::Answer(const QDBusMessage& call) {
    if (call.interface() == PropertiesInterface) {
        return PropertiesAnswer(call, ItemInterface, ItemPropertyNames,
                                [this](const QString& name) { return PropertyValue(name); });
    }
    const QString member = call.member();
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    const bool atPoint = signature == QStringLiteral("ii");
    // What the user asked for runs after the answer: it may open a box that waits.
    if (member == QStringLiteral("Activate") && atPoint) {
        QTimer::singleShot(0, this, [this] { activated_(); });
        return call.createReply();
    }
    if (member == QStringLiteral("ContextMenu") && atPoint) {
        const QPoint at(arguments.at(0).toInt(), arguments.at(1).toInt());
        QTimer::singleShot(0, this, [this, at] { menu_.popup(at); });
        return call.createReply();
    }
    // A middle click, the wheel and a token for the window to come: nothing here uses them.
    if ((member == QStringLiteral("SecondaryActivate") && atPoint) ||
        (member == QStringLiteral("Scroll") && signature == QStringLiteral("is")) ||
        (member == QStringLiteral("ProvideXdgActivationToken") &&
         signature == QStringLiteral("s"))) {
        return call.createReply();
    }
    return UnknownMethodAnswer(call);
}

} // namespace vok::ui
