// SPDX-License-Identifier: GPL-3.0-or-later
#include "Explosion.h"

#include "SeededRandom.h"

#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

// A ragged ring of flame tongues between the two radii.
QPolygonF burst(QPointF centre, int tongues, double inner, double outer, SeededRandom& random) {
    QPolygonF points;
    const double step = 2 * std::numbers::pi / tongues;
    for (int i = 0; i < tongues; ++i) {
        // Shifts each tip by up to 15% of a step either way, so neighbouring tips stay at least
        // 0.7 of a step apart. With 13 tongues a step is about 27.7 degrees and the shift at most
        // about 4.2.
        const double angle = i * step + random.between(-0.15, 0.15) * step;
        const double tip = random.between(0.8, 1.0) * outer;
        const double notch = random.between(0.85, 1.1) * inner;
        points << centre + QPointF(tip * std::cos(angle), tip * std::sin(angle));
        // The notch follows its own shifted tip by half a step, less than the 0.7 to the next tip,
        // so the points keep turning one way and the outline doesn't cross itself.
        const double between = angle + step / 2;
        points << centre + QPointF(notch * std::cos(between), notch * std::sin(between));
    }
    return points;
}

QPointF polar(QPointF centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void drawSparks(QPainter& painter, QPointF centre, double radius, SeededRandom& random) {
    for (int i = 0; i < 18; ++i) {
        const double angle = random.between(0, 2 * std::numbers::pi);
        // The two ranges don't overlap, so a spark runs outwards and is at least a tenth of the
        // radius long.
        const double from = random.between(0.55, 0.7) * radius;
        const double to = random.between(0.8, 0.98) * radius;
        painter.setPen(QPen(QColor(255, 235, 150, 220), radius / 40, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(polar(centre, from, angle), polar(centre, to, angle));
    }
}

void drawDebris(QPainter& painter, QPointF centre, double radius, SeededRandom& random) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        // Stays a statement of its own: C++ doesn't fix the order in which arguments are
        // evaluated, so two draws inside one call could swap between compilers.
        const double angle = random.between(0, 2 * std::numbers::pi);
        const QPointF at = polar(centre, random.between(0.6, 0.92) * radius, angle);
        const double size = random.between(0.025, 0.05) * radius;
        painter.setBrush(i % 2 ? QColor(120, 40, 30) : QColor(150, 150, 165));
        painter.drawEllipse(at, size, size * 0.7);
    }
}

} // namespace

void drawExplosion(QPainter& painter, QPointF centre, double radius) {
    // A fixed seed gives the same random shapes on every call. One generator passes by reference
    // through the sparks, both bursts and the debris, so adding, removing or reordering a draw
    // changes the shapes after it.
    SeededRandom random(20240611);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QRadialGradient heat(centre, radius);
    heat.setColorAt(0.0, QColor(255, 160, 60, 170));
    heat.setColorAt(0.7, QColor(220, 60, 30, 60));
    heat.setColorAt(1.0, QColor(160, 20, 20, 0));
    painter.setBrush(heat);
    painter.drawEllipse(centre, radius, radius);

    drawSparks(painter, centre, radius, random);

    // Ends at the longest possible tip, 0.8 of the radius, so the darkest red shows only near the
    // tips.
    QRadialGradient flame(centre, radius * 0.8);
    flame.setColorAt(0.0, QColor(255, 250, 200));
    flame.setColorAt(0.4, QColor(255, 190, 50));
    flame.setColorAt(0.75, QColor(240, 90, 20));
    flame.setColorAt(1.0, QColor(170, 30, 20));
    painter.setBrush(flame);
    painter.drawPolygon(burst(centre, 13, radius * 0.45, radius * 0.8, random));

    QRadialGradient core(centre, radius * 0.45);
    core.setColorAt(0.0, QColor(255, 255, 255));
    core.setColorAt(0.5, QColor(255, 250, 190));
    core.setColorAt(1.0, QColor(255, 210, 70));
    painter.setBrush(core);
    painter.drawPolygon(burst(centre, 9, radius * 0.25, radius * 0.45, random));

    // Comes last so that pieces stay visible over the flame, whose tips can reach 0.8 of the
    // radius while pieces start at 0.6.
    drawDebris(painter, centre, radius, random);
    painter.restore();
}

} // namespace artgen
