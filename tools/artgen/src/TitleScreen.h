// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace artgen {

// The title screen covers the 900 × 600 board area. The window lays the start
// arrow over it at this place, which the picture keeps clear.
inline constexpr QRect titleArrowPlace{64, 48, 80, 30};

// The title: "PLIMTOK" over a starry sky, the line under it, a scene of the
// craft chasing stars, and the key hints.
QImage renderTitle(const QString& subtitle);

} // namespace artgen
