// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sprites.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace artgen {
namespace {

// Builds the craft from four layers, painted from back to front: flame, wings, hull, canopy. The
// order matters because the nozzle and hull cover the root of the flame, and the hull covers the
// inner wing edges. The outlines of flame, wings and hull mirror about y = 15 in the 30-unit
// design square. drawCraft saves the painter first and restores it last, so the pens and brushes
// the helpers leave set don't reach the caller.
void drawFlame(QPainter& painter) {
    QPainterPath flame;
    flame.moveTo(6.5, 12.2);
    flame.cubicTo(3.5, 12.2, 1.2, 14.0, 0.3, 15.0);
    flame.cubicTo(1.2, 16.0, 3.5, 17.8, 6.5, 17.8);
    flame.closeSubpath();
    QRadialGradient fire(QPointF(6.5, 15.0), 6.5);
    fire.setColorAt(0.0, QColor(255, 255, 230));
    fire.setColorAt(0.35, QColor(255, 220, 80));
    fire.setColorAt(0.7, QColor(255, 120, 30));
    // Zero alpha at the rim lets the flame fade into the background instead of ending in a hard
    // edge.
    fire.setColorAt(1.0, QColor(200, 40, 20, 0));
    painter.fillPath(flame, fire);
}

void drawWings(QPainter& painter) {
    QPainterPath wings;
    wings.addPolygon(QPolygonF{{19.5, 12.0}, {11.5, 3.2}, {7.5, 3.2}, {9.0, 12.0}});
    // addPolygon leaves the outline open; without this the pen would skip the edge back to the
    // first point.
    wings.closeSubpath();
    // The upper wing mirrored: each y becomes 30 - y, so 3.2 turns into 26.8 and 12.0 into 18.0. A
    // change to one wing needs the matching change in the other.
    wings.addPolygon(QPolygonF{{19.5, 18.0}, {11.5, 26.8}, {7.5, 26.8}, {9.0, 18.0}});
    wings.closeSubpath();
    QLinearGradient blue(QPointF(0, 3), QPointF(0, 27));
    blue.setColorAt(0.0, QColor(90, 170, 255));
    blue.setColorAt(0.5, QColor(30, 80, 210));
    blue.setColorAt(1.0, QColor(90, 170, 255));
    painter.setPen(QPen(QColor(10, 25, 80), 0.8));
    painter.setBrush(blue);
    painter.drawPath(wings);

    // Wing-tip lights, red to port and green to starboard.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 70, 70));
    painter.drawEllipse(QPointF(9.6, 4.6), 1.3, 1.3);
    painter.setBrush(QColor(90, 255, 120));
    painter.drawEllipse(QPointF(9.6, 25.4), 1.3, 1.3);
}

void drawHull(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 75, 95));
    // Drawn before the hull, whose rear edge at x = 5.5 covers the nozzle's right end and leaves
    // the left part showing.
    painter.drawRect(QRectF(4.2, 12.4, 2.4, 5.2)); // engine nozzle

    QPainterPath hull;
    hull.moveTo(28.8, 15.0);
    hull.cubicTo(24.5, 11.2, 16.0, 10.3, 7.5, 10.8);
    hull.lineTo(5.5, 12.0);
    hull.lineTo(5.5, 18.0);
    hull.lineTo(7.5, 19.2);
    hull.cubicTo(16.0, 19.7, 24.5, 18.8, 28.8, 15.0);
    hull.closeSubpath();
    QLinearGradient metal(QPointF(0, 10.8), QPointF(0, 19.2));
    metal.setColorAt(0.0, QColor(250, 252, 255));
    metal.setColorAt(0.45, QColor(205, 215, 235));
    metal.setColorAt(1.0, QColor(105, 120, 155));
    painter.setPen(QPen(QColor(20, 30, 60), 0.9));
    painter.setBrush(metal);
    painter.drawPath(hull);

    // A blue stripe along the flank.
    painter.setPen(QPen(QColor(40, 110, 230), 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7.5, 17.0), QPointF(20.5, 17.0));
}

void drawCanopy(QPainter& painter) {
    // The bright point sits above and to the right of the ellipse's own centre, (19.8, 14.1), so
    // the glass looks lit from above.
    QRadialGradient glass(QPointF(20.5, 13.4), 4.0);
    glass.setColorAt(0.0, QColor(200, 250, 255));
    glass.setColorAt(0.5, QColor(60, 190, 240));
    glass.setColorAt(1.0, QColor(10, 70, 140));
    painter.setPen(QPen(QColor(10, 30, 70), 0.7));
    painter.setBrush(glass);
    painter.drawEllipse(QPointF(19.8, 14.1), 3.8, 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QPointF(21.0, 13.4), 1.2, 0.55);
}

} // namespace

void drawCraft(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawFlame(painter);
    drawWings(painter);
    drawHull(painter);
    drawCanopy(painter);
    painter.restore();
}

} // namespace artgen
