// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePictures.h"

#include "BmpDecoder.h"
#include "PictureFile.h"

namespace plimtok {

const QImage& FramePictures::picture(const std::string& fileName) {
    Entry& entry = entries_[fileName];
    if (entry.frameRead == frame_)
        return entry.image;

    // A read or decode that fails throws before anything below changes, so
    // the entry keeps a matching pair of bytes and picture, and the next
    // frame reads the file again.
    ReadPictureFile(fileName, scratch_, PictureKind::Cell);
    if (scratch_ != entry.bytes || entry.image.isNull()) {
        entry.image = BmpDecoder::decode(scratch_.data(), scratch_.size());
        entry.bytes.swap(scratch_);
    }
    entry.frameRead = frame_;
    return entry.image;
}

} // namespace plimtok
