// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sprites.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace artgen {
namespace {

// Paints the enemy in layers, from exhaust through claws and hull to the eye, each over the one
// before. The hull reaches far enough to hide the left edge of the exhaust and the roots of the
// claws, so these shapes need no exact fit. The outlines mirror about y = 15 in the 30-unit design
// square. The helpers change pen and brush without resetting them, so drawEnemy brackets all four
// with save and restore.
void drawExhaust(QPainter& painter) {
    QPainterPath glow;
    glow.moveTo(24.5, 12.6);
    glow.cubicTo(27.0, 12.6, 29.0, 14.0, 29.8, 15.0);
    glow.cubicTo(29.0, 16.0, 27.0, 17.4, 24.5, 17.4);
    glow.closeSubpath();
    QRadialGradient plasma(QPointF(24.5, 15.0), 5.5);
    plasma.setColorAt(0.0, QColor(255, 230, 255));
    plasma.setColorAt(0.45, QColor(230, 90, 255));
    // The gradient ends 5.5 units from x = 24.5, at x = 30, so the tip at 29.8 is almost
    // transparent and shows no hard edge.
    plasma.setColorAt(1.0, QColor(120, 20, 200, 0));
    painter.fillPath(glow, plasma);
}

void drawClaws(QPainter& painter) {
    QPainterPath claws;
    claws.addPolygon(QPolygonF{{21.0, 11.0}, {16.0, 3.6}, {3.2, 6.6}, {12.5, 8.6}, {14.5, 12.0}});
    claws.closeSubpath();
    // The first claw mirrored, each y becoming 30 - y: the point (3.2, 6.6) turns into (3.2,
    // 23.4).
    claws.addPolygon(
        QPolygonF{{21.0, 19.0}, {16.0, 26.4}, {3.2, 23.4}, {12.5, 21.4}, {14.5, 18.0}});
    claws.closeSubpath();
    // Dark in the middle and light at both ends, so one gradient shades both claws alike.
    QLinearGradient red(QPointF(0, 3.5), QPointF(0, 26.5));
    red.setColorAt(0.0, QColor(200, 40, 60));
    red.setColorAt(0.5, QColor(90, 5, 25));
    red.setColorAt(1.0, QColor(200, 40, 60));
    painter.setPen(QPen(QColor(40, 0, 10), 0.8));
    painter.setBrush(red);
    painter.drawPath(claws);
}

void drawHull(QPainter& painter) {
    QPainterPath hull;
    hull.addPolygon(QPolygonF{{2.2, 15.0},
                              {9.5, 10.4},
                              {21.5, 9.8},
                              {26.2, 12.8},
                              {26.2, 17.2},
                              {21.5, 20.2},
                              {9.5, 19.6}});
    hull.closeSubpath();
    QLinearGradient armour(QPointF(0, 9.8), QPointF(0, 20.2));
    armour.setColorAt(0.0, QColor(255, 130, 130));
    armour.setColorAt(0.4, QColor(225, 40, 60));
    armour.setColorAt(1.0, QColor(110, 5, 25));
    painter.setPen(QPen(QColor(45, 0, 10), 0.9));
    painter.setBrush(armour);
    painter.drawPath(hull);

    // Armour seams behind the eye.
    painter.setPen(QPen(QColor(70, 0, 15), 0.8, Qt::SolidLine, Qt::RoundCap));
    // Both seams stop short of the outline: at x = 21.5 the hull runs from 9.8 to 20.2, the seam
    // from 12.3 to 17.7.
    painter.drawLine(QPointF(18.0, 12.0), QPointF(18.0, 18.0));
    painter.drawLine(QPointF(21.5, 12.3), QPointF(21.5, 17.7));
}

void drawEye(QPainter& painter) {
    QRadialGradient iris(QPointF(10.8, 14.4), 3.0);
    iris.setColorAt(0.0, QColor(255, 255, 190));
    iris.setColorAt(0.5, QColor(255, 215, 20));
    iris.setColorAt(1.0, QColor(210, 110, 0));
    painter.setPen(QPen(QColor(40, 0, 0), 0.7));
    painter.setBrush(iris);
    painter.drawEllipse(QPointF(11.2, 15.0), 2.9, 2.1);
    painter.setPen(QPen(QColor(20, 0, 0), 0.9, Qt::SolidLine, Qt::RoundCap));
    // The round caps add 0.45 at each end, so the slit runs from 12.95 to 17.05 and just fits the
    // eye's height at this x.
    painter.drawLine(QPointF(10.6, 13.4), QPointF(10.6, 16.6)); // slit pupil
}

} // namespace

void drawEnemy(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawExhaust(painter);
    drawClaws(painter);
    drawHull(painter);
    drawEye(painter);
    painter.restore();
}

} // namespace artgen
