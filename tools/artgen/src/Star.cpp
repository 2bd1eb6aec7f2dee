// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sprites.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

// Paints a golden star in three layers: halo, outlined star and glint. fivePointStar only computes
// the outline, ten points 36 degrees apart that alternate between the outer and inner radius, and
// drawStar fills it and restores the painter's state at the end.
QPolygonF fivePointStar(QPointF centre, double outer, double inner) {
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Starts at -90 degrees, straight up since y grows downwards: i = 0 is the top tip, i = 1
        // a notch at -54 degrees.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

} // namespace

void drawStar(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QRadialGradient halo(QPointF(15.0, 15.5), 14.5);
    halo.setColorAt(0.0, QColor(255, 220, 90, 110));
    halo.setColorAt(1.0, QColor(255, 200, 60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(QPointF(15.0, 15.5), 14.5, 14.5);

    QRadialGradient gold(QPointF(13.5, 12.5), 13.0);
    gold.setColorAt(0.0, QColor(255, 255, 220));
    gold.setColorAt(0.45, QColor(255, 215, 50));
    gold.setColorAt(1.0, QColor(225, 120, 10));
    painter.setPen(QPen(QColor(110, 50, 0), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(gold);
    // Centred at y = 16, not 15, because a five-pointed star reaches further up than down: the
    // tips span 3.2 to about 26.4.
    painter.drawPolygon(fivePointStar(QPointF(15.0, 16.0), 12.8, 5.4));

    // A glint on the upper left arm.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(QPointF(12.6, 12.4), 1.3, 1.3);
    painter.restore();
}

} // namespace artgen
