// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArrow.h"

#include "TitleScreen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace artgen {

// Cuts the arrow's background out of the title and paints the arrow over that copy, so the result
// blends in when placed at titleArrowPlace and the title itself stays unchanged. Shape coordinates
// count from the corner of the cut-out, not of the title.
QImage renderStartArrow(const QImage& title) {
    QImage arrow = title.copy(titleArrowPlace);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath shape;
    shape.moveTo(5, 9.5);
    shape.lineTo(49, 9.5);
    shape.lineTo(49, 2.5);
    shape.lineTo(76.5, 15);
    shape.lineTo(49, 27.5);
    shape.lineTo(49, 20.5);
    shape.lineTo(5, 20.5);
    shape.quadTo(2.5, 15, 5, 9.5);
    shape.closeSubpath();

    // Goes before the fill, which covers the inner half of this 4-wide stroke and leaves a faint
    // glow 2 units wide outside.
    painter.strokePath(
        shape, QPen(QColor(120, 255, 140, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient green(QPointF(0, 2.5), QPointF(0, 27.5));
    green.setColorAt(0.0, QColor(210, 255, 190));
    // The close stops at 0.45 and 0.55 squeeze the change of green into y = 13.75 to 16.25, which
    // reads as a glossy ridge.
    green.setColorAt(0.45, QColor(80, 230, 90));
    green.setColorAt(0.55, QColor(30, 180, 60));
    green.setColorAt(1.0, QColor(10, 110, 40));
    painter.fillPath(shape, green);
    painter.strokePath(shape,
                       QPen(QColor(5, 45, 15), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // A gloss along the upper edge of the shaft.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7, 11.6), QPointF(47, 11.6));
    return arrow;
}

} // namespace artgen
