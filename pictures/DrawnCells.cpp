// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnCells.h"

#include <algorithm>
#include <cmath>

namespace plimtok {

DrawnCells::DrawnCells(int rows, int cols, int cellPixels)
    : rows_(rows), cols_(cols), cellPixels_(cellPixels),
      cellKeys_(static_cast<std::size_t>(rows * cols), Unknown) {}

void DrawnCells::beginFrame(const QImage& surface) {
    if (surface.isNull() || surface.cacheKey() != surfaceKey_)
        std::fill(cellKeys_.begin(), cellKeys_.end(), Unknown);
    surfaceKey_ = Unknown;
}

bool DrawnCells::coversOneCell(const QImage& picture) const {
    return picture.deviceIndependentSize() == QSizeF(cellPixels_, cellPixels_) &&
           picture.devicePixelRatio() == 1.0 && !picture.hasAlphaChannel();
}

void DrawnCells::painted(int row, int col, const QImage& picture) {
    if (coversOneCell(picture)) {
        paintedOneCell(row, col, picture.cacheKey());
        return;
    }
    // A smaller picture leaves part of its cell as it was; a larger one lies
    // over the cells right of and below it, which are painted after it.
    const QSizeF size = picture.deviceIndependentSize();
    const auto cellsAcross = [this](qreal pixels) {
        return std::max(1, static_cast<int>(std::ceil(pixels / cellPixels_)));
    };
    const int lastRow = std::min(rows_ - 1, row + cellsAcross(size.height()) - 1);
    const int lastCol = std::min(cols_ - 1, col + cellsAcross(size.width()) - 1);
    for (int r = row; r <= lastRow; ++r)
        for (int c = col; c <= lastCol; ++c)
            cellKeys_[cellIndex(r, c)] = Unknown;
}

} // namespace plimtok
