// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CellBitmap.h"
#include "ScreenGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plimtok::bench {

// The cheapest honest frame C can do, as the yardstick for the real one:
// for every cell, open, read and close its 30 x 30 24-bit picture file, decode
// it by hand into a tile and memcpy the tile into a 900 x 600 surface.
class FloorFrame {
  public:
    static constexpr int Cols = 30;
    static constexpr int Rows = 20;

    // The file of every cell, row by row.
    explicit FloorFrame(std::array<const char*, std::size_t{Cols} * Rows> cellFiles)
        : cellFiles_(cellFiles) {}

    // Draws one frame; false if a file could not be read or is not a
    // bottom-up 24-bit 30 x 30 bitmap.
    bool draw();

    const std::vector<std::uint32_t>& surface() const { return surface_; }

  private:
    std::array<const char*, std::size_t{Cols} * Rows> cellFiles_;
    std::vector<std::uint32_t> surface_ =
        std::vector<std::uint32_t>(std::size_t{Cols} * CellPixels * Rows * CellPixels);
    std::array<std::uint8_t, 4096> file_{};
    CellTile tile_{};
};

} // namespace plimtok::bench
