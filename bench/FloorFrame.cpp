// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloorFrame.h"

namespace plimtok::bench {

// Reuses one buffer and tile for every cell; a failed read ends the frame with earlier cells
// already copied.
bool FloorFrame::draw() {
    for (int cell = 0; cell < Cols * Rows; ++cell) {
        if (!readCellBitmap(cellFiles_[static_cast<std::size_t>(cell)], file_, tile_))
            return false;
        copyTile(tile_, cell, Cols, surface_.data());
    }
    return true;
}

} // namespace plimtok::bench
