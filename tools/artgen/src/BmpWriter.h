// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace artgen {

// Writes an uncompressed Windows bitmap: a 14-byte file header, a 40-byte info
// header, 24 bits per pixel, rows bottom-up and padded to 4 bytes. The game
// reads exactly this layout, so we do not leave the choice to QImage::save.
// Throws std::runtime_error when the file cannot be written.
void writeBmp24(const QImage& image, const QString& path);

} // namespace artgen
