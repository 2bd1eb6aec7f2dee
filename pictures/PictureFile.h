#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plimtok {

// Reads a whole picture file from the current directory into `bytes`
// (replacing what it held) with plain open/read/close: three system calls for
// a small file, and nothing cached between calls, so a file changed on disk
// is seen at once. Throws PlatformError "Cannot open file <name>" when the
// file is missing or cannot be read, and "Bitmap image is not valid" for a
// file far too large to be one of the game's pictures.
void ReadPictureFile(const std::string& fileName, std::vector<std::uint8_t>& bytes);

} // namespace plimtok
