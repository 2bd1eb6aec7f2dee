// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContrastRatio.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <vector>

namespace plimtok::test {

// The contrast of the text drawn in `area` of a picture against its
// background: the background is the area's most common colour, the text's
// pixels all the others. Small text is anti-aliased, its edges lighter than
// its colour, so the text is measured by its median pixel: half its pixels
// stand out at least that far. An area without text gives 1.
inline double TextContrastIn(const QImage& picture, QRect area) {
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
    std::vector<double> glyph;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != background)
            glyph.insert(glyph.end(), static_cast<std::size_t>(it.value()),
                         ContrastRatio(background, it.key()));
    if (glyph.empty())
        return 1.0;
    const auto middle = glyph.begin() + static_cast<std::ptrdiff_t>(glyph.size() / 2);
    std::nth_element(glyph.begin(), middle, glyph.end());
    return *middle;
}

} // namespace plimtok::test
