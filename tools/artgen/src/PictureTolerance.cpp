// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTolerance.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace artgen {

namespace {

// The largest channel difference counts, not the sum: a pixel one step off in all four channels is
// 1 step off, not 4.
int stepsOff(QRgb a, QRgb b) {
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The window is cut at the picture's border, so a corner pixel is compared with three neighbours
// only and can still be flat.
bool isOpaqueAndFlat(const QImage& image, int x, int y) {
    const QRgb colour = image.pixel(x, y);
    if (qAlpha(colour) != 255)
        return false;
    for (int ny = std::max(0, y - 1); ny <= std::min(image.height() - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(image.width() - 1, x + 1); ++nx)
            if (image.pixel(nx, ny) != colour)
                return false;
    return true;
}

QString at(int x, int y) {
    return QString("(%1, %2)").arg(x).arg(y);
}

} // namespace

QString iconDifference(const QImage& shippedIcon, const QImage& drawnIcon) {
    // Checked before the sizes: two null images are both 0 × 0 and would otherwise pass as a
    // match.
    if (shippedIcon.isNull() || drawnIcon.isNull())
        return "a picture could not be read";
    if (shippedIcon.size() != drawnIcon.size())
        return QString("the sizes differ: %1 × %2 shipped, %3 × %4 drawn")
            .arg(shippedIcon.width())
            .arg(shippedIcon.height())
            .arg(drawnIcon.width())
            .arg(drawnIcon.height());
    // pixel() returns the stored premultiplied values in this format, so a faint pixel's colour
    // differences stay small.
    const QImage shipped = shippedIcon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn = drawnIcon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    long off = 0;
    for (int y = 0; y < shipped.height(); ++y) {
        for (int x = 0; x < shipped.width(); ++x) {
            const int steps = stepsOff(shipped.pixel(x, y), drawn.pixel(x, y));
            if (steps == 0)
                continue;
            if (steps > MaxStepsOff)
                return QString("the pixel at %1 is off by %2 steps").arg(at(x, y)).arg(steps);
            // Flatness is judged in the shipped icon, as a stray pixel in the drawn one would
            // break up its own surroundings. Even one step fails here.
            if (isOpaqueAndFlat(shipped, x, y))
                return QString("the pixel at %1 is off where the icon is opaque and flat")
                    .arg(at(x, y));
            ++off;
        }
    }
    const long pixels = static_cast<long>(shipped.width()) * shipped.height();
    // Exactly the share still passes: a 16 × 16 icon has 256 pixels, the limit is 1.28, so one may
    // be off and two fail.
    if (static_cast<double>(off) > MaxShareOff * static_cast<double>(pixels))
        return QString("%1 of %2 pixels are off, more than %3 %")
            .arg(off)
            .arg(pixels)
            .arg(MaxShareOff * 100);
    return {};
}

} // namespace artgen
