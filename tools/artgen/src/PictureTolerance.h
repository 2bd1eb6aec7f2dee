// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace artgen {

// Whether a drawn icon is the shipped one up to the rounding of anti-aliased
// painting, which differs between processors (the SIMD paths Qt picks at run
// time): compared premultiplied, as they were painted, no channel may be off
// by more than MaxStepsOff, no more than MaxShareOff of the pixels may be off
// at all, and a pixel that is opaque and flat in the shipped icon (its eight
// neighbours the same colour) must be the same. A shape moved, grown or
// shrunk by one pixel changes an edge by far more than two steps, or a flat
// pixel; rounding changes only pixels on an edge or between two bands of a
// gradient, by a step. Returns an empty text when the icons match, else the
// first difference that is too much.
inline constexpr int MaxStepsOff = 2;
inline constexpr double MaxShareOff = 0.005;

QString iconDifference(const QImage& shipped, const QImage& drawn);

} // namespace artgen
