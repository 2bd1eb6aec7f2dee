// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LargestPictureFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plimtok {

// Reads a whole picture file from the current directory into `bytes`
// (replacing what it held) with plain open/read/close: three system calls for
// a small file, and nothing cached between calls, so a file changed on disk
// is seen at once. Throws PlatformError "Cannot open file <name>" when the
// file is missing or cannot be read. A device, a pipe or a file larger than
// the largest picture of its kind could be is refused with "Bitmap image is
// not valid" before a byte of it is read, so a frame that fails on it fails
// at once.
void ReadPictureFile(const std::string& fileName, std::vector<std::uint8_t>& bytes,
                     PictureKind kind);

} // namespace plimtok
