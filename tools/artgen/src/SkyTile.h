// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

namespace artgen {

// The empty night sky of one 30 × 30 board cell. Tiles repeat with no seam:
// the colour is flat and the few faint stars stay clear of the edges.
QImage skyTile();

// Covers area with sky tiles laid on the board's grid, which starts at the
// painter's origin, so a picture drawn over several cells matches the board.
void fillWithSky(QPainter& painter, const QRect& area);

} // namespace artgen
