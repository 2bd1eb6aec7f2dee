#pragma once

#include "ContrastRatio.h"

#include <QHash>
#include <QImage>
#include <QRect>

namespace plimtok::test {

// The contrast of the text drawn in `area` of a picture against its
// background: the background is the area's most common colour, the text its
// pixel farthest from it. An area without text gives 1.
inline double textContrastIn(const QImage& picture, QRect area) {
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    area = area.intersected(pixels.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[pixels.pixel(x, y) & 0xffffff];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    double farthest = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        farthest = std::max(farthest, contrastRatio(background, it.key()));
    return farthest;
}

} // namespace plimtok::test
