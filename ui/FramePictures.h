#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <unordered_map>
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

// The pictures of one redraw. Every picture a frame needs is read from disk
// in that frame, so a file replaced or deleted during a game shows at the
// next frame; but a file is read only once per frame, at the first cell that
// needs it, and decoded again only when its bytes differ from the last ones
// seen under that name. Nothing is ever taken from a cache that could be stale.
class FramePictures {
  public:
    // Starts a new frame: every picture will be read again.
    void beginFrame() { ++frame_; }

    // The picture of `fileName` as it is on disk in this frame.
    // Throws PlatformError when the file cannot be read or decoded.
    const QImage& picture(const std::string& fileName);

    // The board's cells as the frames left them.
    DrawnCells& drawnCells() { return drawnCells_; }

  private:
    struct Entry {
        std::uint64_t frameRead = 0;
        std::vector<std::uint8_t> bytes;
        QImage image;
    };

    std::uint64_t frame_ = 1;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::uint8_t> scratch_;
    DrawnCells drawnCells_{20, 30, 30};
};

} // namespace plimtok
