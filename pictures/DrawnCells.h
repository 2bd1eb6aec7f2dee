// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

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

    bool shows(int row, int col, const QImage& picture) const;
    void painted(int row, int col, const QImage& picture);

  private:
    static constexpr qint64 Unknown = 0;

    int rows_;
    int cols_;
    int cellPixels_;
    qint64 surfaceKey_ = Unknown;
    // The cache key of the picture each cell shows, Unknown when not known.
    std::vector<qint64> cellKeys_;
};

} // namespace plimtok
