// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PanelPictures.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace vok::ui {

namespace {

const QString AppId = QStringLiteral(VOK_APP_ID);

// The fallback is drawn at 22 by 22 pixels on a transparent ground: a full disc, then a smaller
// centred disc whose fill depends on the look, with Idle taking the last branch.
QIcon DrawnIcon(PanelLook look) {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b, 0x4c, 0x7e));
    painter.drawEllipse(1, 1, 20, 20);
    const QColor centre = look == PanelLook::Attention ? QColor(0xd0, 0x31, 0x2d)
                          : look == PanelLook::Timing  ? QColor(0xf2, 0x9c, 0x38)
                                                       : QColor(0xf7, 0xf4, 0xec);
    painter.setBrush(centre);
    painter.drawEllipse(5, 5, 12, 12);
    return QIcon(pixmap);
}

} // namespace

// Idle leaves the switch and gets the bare app id, with no suffix.
QString IconNameOf(PanelLook look) {
    switch (look) {
    case PanelLook::Timing:
        return AppId + QStringLiteral("-timing");
    case PanelLook::Attention:
        return AppId + QStringLiteral("-attention");
    case PanelLook::Idle:
        break;
    }
    return AppId;
}

QString ThemeIconNameOf(PanelLook look) {
    const QString name = IconNameOf(look);
    // The answer follows the icon theme in use when called, so a look can get a name at one call
    // and an empty one at another.
    return QIcon::hasThemeIcon(name) ? name : QString();
}

QIcon IconOf(PanelLook look) {
    // The disc is drawn at every call, even when the theme has the icon, since it is built before
    // fromTheme decides.
    return QIcon::fromTheme(IconNameOf(look), DrawnIcon(look));
}

} // namespace vok::ui
