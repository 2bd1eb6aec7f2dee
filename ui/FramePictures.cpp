#include "FramePictures.h"

#include "BmpDecoder.h"
#include "PictureFile.h"

namespace plimtok {

const QImage& FramePictures::picture(const std::string& fileName)
{
    Entry& entry = entries_[fileName];
    if (entry.frameRead == frame_)
        return entry.image;

    // Forget the entry first: if reading or decoding fails, the next frame
    // must try the file again rather than trust what was there before.
    entry.frameRead = 0;
    ReadPictureFile(fileName, scratch_);
    if (scratch_ != entry.bytes || entry.image.isNull()) {
        entry.bytes.clear();
        entry.image = BmpDecoder::decode(scratch_.data(), scratch_.size());
        entry.bytes.swap(scratch_);
    }
    entry.frameRead = frame_;
    return entry.image;
}

} // namespace plimtok
