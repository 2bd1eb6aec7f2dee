// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artgen {

// The 80 × 30 start arrow, pointing right. It is drawn over the part of the
// title it will lie on, so the window shows it without a visible box.
QImage renderStartArrow(const QImage& title);

} // namespace artgen
