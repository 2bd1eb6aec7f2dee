// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"

#include "Sprites.h"

#include <QLinearGradient>
#include <QPainter>

namespace artgen {

// Paints the tile, the small stars and the craft from back to front onto one transparent image, so
// later shapes cover earlier ones. A single scale maps a 32-unit grid to the requested size, and
// each DesignBox adds its own mapping until its scope ends.
QImage renderAppIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0); // laid out on a 32-pixel grid

    // The half-unit inset keeps the 1-unit border, which is centred on this edge, inside the
    // image.
    const QRectF tile(0.5, 0.5, 31, 31);
    QLinearGradient night(tile.topLeft(), tile.bottomLeft());
    night.setColorAt(0.0, QColor(14, 22, 70));
    night.setColorAt(1.0, QColor(40, 14, 70));
    painter.setPen(QPen(QColor(110, 150, 255), 1.0));
    painter.setBrush(night);
    painter.drawRoundedRect(tile, 6, 6);

    const bool detailed = size >= 32;
    if (detailed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 230, 255, 200));
        for (const QPointF at : {QPointF(6, 6), QPointF(13, 4), QPointF(5, 25), QPointF(26, 27)})
            painter.drawEllipse(at, 0.6, 0.6);
        DesignBox starBox(painter, QRectF(18, 2, 12, 12));
        drawStar(painter);
    }
    // At 16 pixels, 28 units would leave the craft 14 pixels wide, so small icons give it all 32.
    DesignBox craftBox(painter, detailed ? QRectF(1, 6, 28, 28) : QRectF(0, 1, 32, 32));
    drawCraft(painter);
    return icon;
}

} // namespace artgen
