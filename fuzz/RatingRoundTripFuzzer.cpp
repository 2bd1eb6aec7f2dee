// SPDX-License-Identifier: GPL-3.0-or-later
// Any list of lines, and any player name in a rating line, must come back
// from the writer through the reader exactly as it went in, and the line's
// own reader must give the name back as it was written. The input is
// the lines separated by 0xFF, a byte UTF-8 never uses; malformed UTF-8 in
// a line is first made valid, as the window's own text always is.

#include "RatingLine.h"
#include "RatingText.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\xFF', start)) != std::string_view::npos;
         start = end + 1)
        lines.push_back(plimtok::validUtf8(input.substr(start, end - start)));
    lines.push_back(plimtok::validUtf8(input.substr(start)));

    // The first line doubles as a player's name, which the line's reader
    // gives back whatever it holds.
    lines.push_back(
        plimtok::formatRatingLine({lines.front(), "05.03.2024 07:08:09", true, -123, 200}));
    const auto fields = plimtok::parseRatingLine(lines.back());
    if (!fields || fields->playerName != lines.front() ||
        fields->dateTime != "05.03.2024 07:08:09" || !fields->passed || fields->score != -123 ||
        fields->level != 200)
        __builtin_trap();

    if (plimtok::readRatingLines(plimtok::writeRatingLines(lines)) != lines)
        __builtin_trap();
    return 0;
}
