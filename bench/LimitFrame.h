// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CellBitmap.h"
#include "ScreenGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plimtok::bench {

// The fewest operations a frame that reflects the pictures on disk must do:
// read and decode each distinct picture file once, and copy the pixels of
// each changed cell once. The redraw is gated against this limit, whose cost
// moves with the machine the same way the redraw's does (unlike the floor
// frame, half of which is the kernel's cost of 600 opens).
class LimitFrame {
  public:
    static constexpr int Cols = 30;
    static constexpr int Rows = 20;

    // The file of every cell, row by row.
    explicit LimitFrame(const std::array<std::string, std::size_t{Cols} * Rows>& cellFiles);

    // Draws the cells given; false if a file could not be read.
    bool draw(const std::vector<int>& changedCells);

    std::size_t distinctFiles() const { return files_.size(); }
    const std::vector<std::uint32_t>& surface() const { return surface_; }

  private:
    std::vector<std::string> files_;
    std::array<std::size_t, std::size_t{Cols} * Rows> fileOfCell_{};
    std::vector<CellTile> tiles_;
    std::array<std::uint8_t, 4096> file_{};
    std::vector<std::uint32_t> surface_ =
        std::vector<std::uint32_t>(std::size_t{Cols} * CellPixels * Rows * CellPixels);
};

} // namespace plimtok::bench
