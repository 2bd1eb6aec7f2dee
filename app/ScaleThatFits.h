// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <optional>

namespace plimtok {

// A screen scaled by 2 (a laptop set to 200 %) whose area, in screen pixels,
// is too small for the window scaled that much would cut off the board's
// right columns and bottom rows: the window cannot shrink. The largest
// factor, in halves down to 1, at which `outer` (the window's outer frame in
// its own units, place included) fits `availablePixels` (the screen's free
// area in screen pixels); nothing when the screen's own factor fits. Halves
// keep the pictures crisp: a 30-pixel cell is 45 pixels at 1.5.
std::optional<double> scaleThatFits(QRect outer, QRect availablePixels, double screenFactor);

// Before the application starts: the factor Qt gets from QT_SCALE_FACTOR
// and the screen's settings together is turned into `wanted` by setting
// QT_SCALE_FACTOR for the application started next.
void scaleNextApplicationBy(double wanted, double screenFactor);

} // namespace plimtok
