// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPointF>

namespace artgen {

// A fireball with sparks and debris, centred on centre and reaching radius.
void drawExplosion(QPainter& painter, QPointF centre, double radius);

} // namespace artgen
