// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkyTile.h"

#include <QBrush>

namespace artgen {
namespace {

constexpr int tileSide = 30;
const QColor nightBlue(9, 12, 38);

struct FaintStar {
    int x, y, brightness;
};

// Few and dim, at scattered places, so 600 tiles read as a deep sky rather
// than as a grid of dots.
constexpr FaintStar faintStars[] = {
    {6, 21, 105},
    {21, 7, 60},
    {25, 26, 42},
};

} // namespace

QImage skyTile() {
    QImage tile(tileSide, tileSide, QImage::Format_RGB32);
    tile.fill(nightBlue);
    for (const FaintStar& star : faintStars) {
        const int b = star.brightness;
        tile.setPixelColor(star.x, star.y, QColor(b * 9 / 10, b * 9 / 10, b));
    }
    return tile;
}

void fillWithSky(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(area, QBrush(skyTile()));
    painter.restore();
}

} // namespace artgen
