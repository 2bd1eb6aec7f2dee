// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artgen {

// The application icon at size × size pixels, with a transparent surround:
// the craft on a rounded night-sky tile, with a star from 32 pixels up.
QImage renderAppIcon(int size);

} // namespace artgen
