// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstddef>
#include <vector>

namespace plimtok {

// What each cell of the board surface was last painted with, so a frame can
// leave alone a cell that already shows the very picture it would get. Only
// opaque pictures of exactly one cell's size are remembered: such a picture
// covers its cell and nothing else. Anything else is painted every time, and
// the cells it spills over are forgotten and painted again after it.
class DrawnCells {
  public:
    DrawnCells(int rows, int cols, int cellPixels);

    // Starts a frame on `surface`. Whatever touched it since the last finished
    // frame (a new image, a painter, a write through bits()) changed its cache
    // key, and then no cell is trusted.
    void beginFrame(const QImage& surface);
    void endFrame(const QImage& surface) { surfaceKey_ = surface.cacheKey(); }

    // Whether `picture` covers exactly one cell and nothing else, so that a
    // cell painted with it can be remembered.
    bool coversOneCell(const QImage& picture) const;

    // The frame asks at each of the 600 cells, so these take the picture's
    // cache key, looked up once a frame, rather than the picture.
    bool shows(int row, int col, qint64 pictureKey) const {
        const qint64 key = cellKeys_[cellIndex(row, col)];
        return key != Unknown && key == pictureKey;
    }
    // A cell painted with a picture that covers exactly that cell.
    void paintedOneCell(int row, int col, qint64 pictureKey) {
        cellKeys_[cellIndex(row, col)] = pictureKey;
    }

    bool shows(int row, int col, const QImage& picture) const {
        return shows(row, col, picture.cacheKey());
    }
    void painted(int row, int col, const QImage& picture);

  private:
    static constexpr qint64 Unknown = 0;

    // Where a cell's entry is in the table, row after row.
    std::size_t cellIndex(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }

    int rows_;
    int cols_;
    int cellPixels_;
    qint64 surfaceKey_ = Unknown;
    // The cache key of the picture each cell shows, Unknown when not known.
    std::vector<qint64> cellKeys_;
};

} // namespace plimtok
