// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in "Rating.dat": the reader must neither crash nor hang, must
// give valid UTF-8 lines, and a save of what it read must read back the
// same, so a damaged file loses nothing more on the next save. Adding a
// result to the file, in place or by writing it anew, must read back as the
// old lines and the new one.

#include "PlatformError.h"
#include "RatingText.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    try {
        lines = plimtok::ReadRatingLines(bytes);
    } catch (const plimtok::PlatformError&) {
        return 0; // refused whole: the file is left as it is
    }
    for (const std::string& line : lines) {
        if (!plimtok::IsValidUtf8(line))
            __builtin_trap();
    }
    if (plimtok::ReadRatingLines(plimtok::WriteRatingLines(lines)) != lines)
        __builtin_trap();

    const std::string line = "Имя:Вася 🙂 {}\\ Счет:400";
    const plimtok::AppendedRating appended = plimtok::AppendRatingLine(bytes, line);
    lines.push_back(line);
    if (appended.lines != lines || plimtok::ReadRatingLines(appended.document()) != lines)
        __builtin_trap();
    return 0;
}
