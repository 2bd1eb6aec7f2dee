// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>

namespace plimtok {

// How large a rating file may be, both when it is read and when a save is
// about to write it, so a save never writes a file the next one refuses.
// Both lie far beyond what a player gains in a lifetime of play (a line a
// minute for years), and keep the memory a save needs to a few times the
// file: a file of more lines, or more bytes, is refused instead of being
// turned into gigabytes of memory (a 50 MB file of bare line breaks would
// otherwise cost 1.6 GB). Tests lower them to reach them quickly.
struct RatingLimits {
    long long bytes = 128LL * 1024 * 1024;
    std::size_t lines = 2'000'000;
};

class TooManyLines : public std::length_error {
  public:
    TooManyLines() : std::length_error("the document holds too many lines") {}
};

} // namespace plimtok
