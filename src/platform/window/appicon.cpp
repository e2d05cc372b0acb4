/*
 * Draws the program icon in code at five sizes, so no image file has to be loaded.
 */
#include "platform/window/appicon.h"
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace platform {

// 深蓝圆角方块上的白字“柘”，按几种大小画好
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x4E, 0x8C));
        // Radius and glyph scale with the size: 16 gives a 12 pixel character, 64 gives 48.
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font(QStringLiteral("WenQuanYi Zen Hei"));
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("柘"));
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace platform
