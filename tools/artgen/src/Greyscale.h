// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artgen {

// The black-and-white picture set: every pixel becomes a pure grey (R = G = B)
// of the colour's perceived brightness, so shapes keep their contrast.
QImage toGreyscale(const QImage& image);

} // namespace artgen
