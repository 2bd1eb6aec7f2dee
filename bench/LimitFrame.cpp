// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitFrame.h"

#include <algorithm>

namespace plimtok::bench {

LimitFrame::LimitFrame(const std::array<std::string, std::size_t{Cols} * Rows>& cellFiles) {
    for (std::size_t cell = 0; cell < cellFiles.size(); ++cell) {
        auto known = std::find(files_.begin(), files_.end(), cellFiles[cell]);
        // Files A, B, A become files_ {A, B} and cell indexes 0, 1, 0.
        if (known == files_.end())
            known = files_.insert(files_.end(), cellFiles[cell]);
        fileOfCell_[cell] = static_cast<std::size_t>(known - files_.begin());
    }
    tiles_.resize(files_.size());
}

bool LimitFrame::draw(const std::vector<int>& changedCells) {
    // Every file is read even if no cell changed, and before any copying, so a failed read leaves
    // surface_ as it was.
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (!readCellBitmap(files_[i].c_str(), file_, tiles_[i]))
            return false;
    // Cells count row by row from 0 to 599, and the index is not checked here.
    for (const int cell : changedCells)
        copyTile(tiles_[fileOfCell_[static_cast<std::size_t>(cell)]], cell, Cols, surface_.data());
    return true;
}

} // namespace plimtok::bench
