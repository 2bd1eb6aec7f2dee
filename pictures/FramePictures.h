// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plimtok {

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

  private:
    struct Entry {
        std::uint64_t frameRead = 0;
        std::vector<std::uint8_t> bytes;
        QImage image;
    };

    std::uint64_t frame_ = 1;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace plimtok
