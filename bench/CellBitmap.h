// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace plimtok::bench {

using CellTile = std::array<std::uint32_t, std::size_t{CellPixels} * CellPixels>;

// Opens, reads and closes a 30 x 30 24-bit picture file and decodes it by hand
// into a tile, as cheaply as C can; `file` is the read buffer. False if the
// file could not be read or is not a bottom-up 24-bit 30 x 30 bitmap.
bool readCellBitmap(const char* name, std::array<std::uint8_t, 4096>& file, CellTile& tile);

// Copies a tile into a surface `Cols` cells wide at the cell's place.
void copyTile(const CellTile& tile, int cell, int cols, std::uint32_t* surface);

} // namespace plimtok::bench
