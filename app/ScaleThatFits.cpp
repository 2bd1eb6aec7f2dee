// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaleThatFits.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>

namespace plimtok {

namespace {
// Tries scale factors against the screen's free pixels and passes a chosen one to Qt through the
// environment. Sizes round up, so a part pixel counts whole.
bool fitsAt(double factor, QRect outer, QRect availablePixels) {
    const QRect scaled(
        QPoint(int(std::ceil(outer.left() * factor)), int(std::ceil(outer.top() * factor))),
        QSize(int(std::ceil(outer.width() * factor)), int(std::ceil(outer.height() * factor))));
    return availablePixels.contains(scaled);
}
} // namespace

std::optional<double> scaleThatFits(QRect outer, QRect availablePixels, double screenFactor) {
    if (screenFactor <= 1.0 || fitsAt(screenFactor, outer, availablePixels))
        return std::nullopt;
    // For 2.25 this tries 2.0, then 1.5; 1.0 is the fallback, returned without a fit check.
    for (int halves = int(std::floor(screenFactor * 2.0)); halves > 2; --halves) {
        const double factor = halves / 2.0;
        if (factor < screenFactor && fitsAt(factor, outer, availablePixels))
            return factor;
    }
    return 1.0;
}

void scaleNextApplicationBy(double wanted, double screenFactor) {
    bool given = false;
    const double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    const double now = given && global > 0 ? global : 1.0;
    // The screen factor already contains the old variable: with 1 set, 2 on screen and 1.5 wanted,
    // this writes 0.75.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(now * wanted / screenFactor, 'g', 6));
}

} // namespace plimtok
