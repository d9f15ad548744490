// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StatusNotifierItem.h"

#include "desktop/DBusMenu.h"
#include "desktop/PanelPictures.h"

// Made from interfaces/ at build time.
#include "StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <mutex>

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

const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString TitleText = QStringLiteral("Vok Timer");
// The sizes panels draw at, at one and two device pixels a pixel.
constexpr std::array<int, 2> PixmapSizes{22, 48};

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
    new StatusNotifierItemAdaptor(this); // the item owns it, as Qt has it
    bus_.registerObject(ItemPath, this, QDBusConnection::ExportAdaptors);
    // A name of the form panels expect; without one (a bus that refuses it) the connection's
    // own name serves, which the watcher takes too.
    const QString name =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    service_ = bus_.registerService(name) ? name : bus_.baseService();
}

StatusNotifierItem::~StatusNotifierItem() {
    bus_.unregisterObject(ItemPath);
    if (service_ != bus_.baseService()) {
        bus_.unregisterService(service_);
    }
}

void StatusNotifierItem::SetToolTip(const QString& text) {
    toolTip_ = text;
    emit NewToolTip();
}

void StatusNotifierItem::SetLook(PanelLook look) {
    const bool statusChanged = StatusOf(look) != StatusOf(look_);
    look_ = look;
    pictures_->IconName = ThemeIconNameOf(look);
    pictures_->Icon = PixmapsOf(look);
    emit NewIcon();
    if (statusChanged) {
        emit NewStatus(StatusOf(look));
    }
}

QString StatusNotifierItem::Category() const {
    return QStringLiteral("ApplicationStatus");
}

QString StatusNotifierItem::Id() const {
    return QCoreApplication::applicationName();
}

QString StatusNotifierItem::Title() const {
    return TitleText;
}

QString StatusNotifierItem::Status() const {
    return StatusOf(look_);
}

int StatusNotifierItem::WindowId() const {
    return 0;
}

QDBusObjectPath StatusNotifierItem::Menu() const {
    return QDBusObjectPath(DBusMenu::Path);
}

bool StatusNotifierItem::ItemIsMenu() const {
    return false;
}

QString StatusNotifierItem::IconName() const {
    return pictures_->IconName;
}

IconPixmaps StatusNotifierItem::IconPixmap() const {
    return pictures_->Icon;
}

QString StatusNotifierItem::AttentionIconName() const {
    return pictures_->AttentionName;
}

IconPixmaps StatusNotifierItem::AttentionIconPixmap() const {
    return pictures_->Attention;
}

sni::ToolTip StatusNotifierItem::ToolTip() const {
    // The status line is the title: hosts show it in bold, or alone.
    return sni::ToolTip{QString(), IconPixmaps(), toolTip_, QString()};
}

// IconThemePath, OverlayIconName, AttentionMovieName: none.
QString StatusNotifierItem::None() const {
    return {};
}

IconPixmaps StatusNotifierItem::NoPixmaps() const {
    return {};
}

// What the user asked for runs after the answer: it may open a box that waits.
void StatusNotifierItem::Activate(int /*x*/, int /*y*/) {
    QTimer::singleShot(0, this, [this] { activated_(); });
}

void StatusNotifierItem::ContextMenu(int x, int y) {
    const QPoint at(x, y);
    QTimer::singleShot(0, this, [this, at] { menu_.popup(at); });
}

void StatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/) {}

void StatusNotifierItem::Scroll(int /*delta*/, const QString& /*orientation*/) {}

void StatusNotifierItem::ProvideXdgActivationToken(const QString& /*token*/) {}

} // namespace vok::ui
