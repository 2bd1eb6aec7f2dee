// SPDX-License-Identifier: GPL-3.0-or-later
#include "Greyscale.h"

namespace artgen {

QImage toGreyscale(const QImage& image) {
    QImage grey = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Rec. 601 luma weights, in integers so every run gives the same bytes.
            const int luma =
                (299 * qRed(line[x]) + 587 * qGreen(line[x]) + 114 * qBlue(line[x]) + 500) / 1000;
            line[x] = qRgb(luma, luma, luma);
        }
    }
    return grey;
}

} // namespace artgen
