// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sprites.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace artgen {
namespace {

// Paints an upright shot in layers: a soft glow, three zigzag strokes and two round emitters on
// top. drawBolt uses the same seven heights each time, and phase, colour and width set the strokes
// apart. drawShot wraps the helpers in save and restore because they leave their pens and brushes
// set.
void drawGlow(QPainter& painter) {
    QLinearGradient field(QPointF(8.0, 0), QPointF(22.0, 0));
    field.setColorAt(0.0, QColor(40, 255, 190, 0));
    field.setColorAt(0.5, QColor(40, 255, 190, 140));
    field.setColorAt(1.0, QColor(40, 255, 190, 0));
    painter.fillRect(QRectF(8.0, 4.5, 14.0, 21.0), field);
}

void drawBolt(QPainter& painter, double phase, const QColor& colour, double width) {
    // The sign of phase picks the side: 2.8 puts the first bend at x = 12.2, and -2.8 puts it at
    // 17.8, a mirror image.
    const QPolygonF zigzag{{15.0, 5.0},          {15.0 - phase, 8.5},  {15.0 + phase, 12.0},
                           {15.0 - phase, 15.5}, {15.0 + phase, 19.0}, {15.0 - phase, 22.5},
                           {15.0, 25.0}};
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(zigzag);
}

void drawEmitter(QPainter& painter, double y) {
    QRadialGradient metal(QPointF(14.3, y - 0.7), 2.6);
    metal.setColorAt(0.0, QColor(240, 255, 250));
    metal.setColorAt(0.6, QColor(110, 200, 180));
    metal.setColorAt(1.0, QColor(30, 80, 80));
    painter.setPen(QPen(QColor(5, 30, 30), 0.7));
    painter.setBrush(metal);
    painter.drawEllipse(QPointF(15.0, y), 2.3, 2.3);
}

} // namespace

void drawShot(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawGlow(painter);
    drawBolt(painter, -2.8, QColor(60, 255, 200, 170), 1.6);
    drawBolt(painter, 2.8, QColor(60, 255, 200), 3.0);
    // Follows the same path as the stroke before but thinner, which leaves a green edge 0.9 wide
    // on both sides of a pale core.
    drawBolt(painter, 2.8, QColor(240, 255, 250), 1.2);
    // Reaches down to y = 5.9 and so hides the bolt's end at 5.0; the lower emitter does the same
    // at 25.0.
    drawEmitter(painter, 3.6);
    drawEmitter(painter, 26.4);
    painter.restore();
}

} // namespace artgen
