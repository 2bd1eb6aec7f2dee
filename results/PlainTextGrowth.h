// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoundedFile.h"
#include "PlainTextReader.h"
#include "RatingLimits.h"
#include "ResultTable.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace plimtok {

// A hash of bytes given in pieces of any size: the same bytes give the same
// hash however they were cut. For telling whether a file still begins with
// the bytes it held before, not against anyone who wants to fool it (who
// could as well write the file).
class ByteHash {
  public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

  private:
    void addWord(std::uint64_t word);

    std::uint64_t state_ = 0x27D4EB2F165667C5ULL;
    std::uint64_t pending_ = 0;
    unsigned pendingBytes_ = 0;
    std::uint64_t length_ = 0;
};

// What a whole read of a plain-text rating file leaves for the next read:
// a file that has only grown since (lines appended in place, as a program
// appending to a log does) is read from where the last read ended.
struct PlainTextRead {
    std::size_t size = 0;
    std::uint64_t hash = 0; // of the first `size` bytes
    bool endsWithLineFeed = false;
    bool byteOrderMark = false;
    bool beyondAscii = false; // some byte from 0x80 on
    PlainTextEncoding encoding = PlainTextEncoding::Cp1251;
};

// The read of the whole file `bytes`, for the next one.
PlainTextRead plainTextReadOf(std::string_view bytes);

// Reads the lines the file (at its start, of at least `size` bytes) has
// gained since `before`, and returns the table of `beforeTable` with them
// added, and in `after` the read for the next time. Nothing when the file
// must be read whole: its first bytes changed, it holds fewer or a zero
// byte, its last line was unfinished, or the new lines change how the
// whole file decodes. Throws TooManyLines past the line limit, and
// FileReadRefused when a read fails or the file grows past the byte limit.
std::optional<ResultTable> readAppendedLines(BoundedFile& file, const PlainTextRead& before,
                                             const ResultTable& beforeTable,
                                             const RatingLimits& limits, PlainTextRead& after);

} // namespace plimtok
