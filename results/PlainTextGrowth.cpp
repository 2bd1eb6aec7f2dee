// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainTextGrowth.h"

#include "LongLines.h"
#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace plimtok {

namespace {

// Carries on an earlier read of a text file that has since grown, so that only the new lines are
// parsed. plainTextReadOf notes the size, hash, encoding and ending of a whole read;
// readAppendedLines hashes the same number of bytes again and, if they match, adds the lines after
// them to the earlier table. It returns nothing when the earlier read cannot be continued.
constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;

bool hasByteBeyondAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

void ByteHash::addWord(std::uint64_t word) {
    state_ = std::rotl(state_ + word * Prime2, 31) * Prime1;
}

// The hash does not depend on how the bytes are split between calls. Adding 5 bytes and then 6
// fills the waiting word with 3 of the 6, mixes it in and leaves 3 waiting.
void ByteHash::add(std::string_view bytes) {
    length_ += bytes.size();
    while (pendingBytes_ != 0 && !bytes.empty()) {
        pending_ |= std::uint64_t{static_cast<unsigned char>(bytes.front())} << (8 * pendingBytes_);
        bytes.remove_prefix(1);
        if (++pendingBytes_ == 8) {
            addWord(pending_);
            pending_ = 0;
            pendingBytes_ = 0;
        }
    }
    while (bytes.size() >= 8) {
        std::uint64_t word = 0;
        // Gives the same word as the shifts above on a little-endian machine, where the first byte
        // is the lowest.
        std::memcpy(&word, bytes.data(), 8);
        addWord(word);
        bytes.remove_prefix(8);
    }
    for (const char c : bytes)
        pending_ |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * pendingBytes_++);
}

// Changes no field, so more bytes can be added afterwards. The length is mixed in because waiting
// zero bytes leave pending_ at 0, as if there were none.
std::uint64_t ByteHash::value() const {
    std::uint64_t hash = state_ ^ (pending_ * Prime1) ^ (length_ * Prime2);
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    return hash;
}

PlainTextRead plainTextReadOf(std::string_view bytes) {
    PlainTextRead read;
    read.size = bytes.size();
    ByteHash hash;
    hash.add(bytes);
    read.hash = hash.value();
    read.endsWithLineFeed = bytes.ends_with('\n');
    read.byteOrderMark = bytes.starts_with(Utf8ByteOrderMark);
    std::string_view text = bytes;
    read.encoding = plainTextEncodingOf(text);
    read.beyondAscii = hasByteBeyondAscii(text);
    return read;
}

// `after` holds a usable result only when a table is returned; it may already be overwritten when
// the new bytes turn out not to be UTF-8.
std::optional<ResultTable> readAppendedLines(BoundedFile& file, const PlainTextRead& before,
                                             const ResultTable& beforeTable,
                                             const RatingLimits& limits, PlainTextRead& after) {
    // An unfinished last line may go on in the new bytes: read it all again.
    if (before.size == 0 || !before.endsWithLineFeed)
        return std::nullopt;
    constexpr std::size_t Step = std::size_t{1} << 20;
    std::string chunk(Step, '\0');
    ByteHash hash;
    // Leaves the file just past the old bytes, where the read of the added ones must start.
    for (std::size_t done = 0; done < before.size;) {
        const std::size_t want = std::min(Step, before.size - done);
        if (file.readUpTo(chunk.data(), want) != want)
            return std::nullopt; // shorter than before
        hash.add(std::string_view(chunk.data(), want));
        done += want;
    }
    if (hash.value() != before.hash)
        return std::nullopt;

    // What was added, up to the limit.
    const std::string added = file.readToEnd(limits.bytes - static_cast<long long>(before.size));
    if (added.empty() || added.find('\0') != std::string::npos)
        return std::nullopt;

    // The whole file decodes as before, and the new lines with it; or, for
    // a file of ASCII alone so far, as the new lines say.
    after = before;
    const bool addedBeyondAscii = hasByteBeyondAscii(added);
    if (before.byteOrderMark) {
        after.encoding = PlainTextEncoding::Utf8;
    } else if (before.encoding == PlainTextEncoding::Utf8) {
        // The new bytes can be checked alone: the old ones end in a line feed, so no character
        // spans the join.
        if (!isValidUtf8(added))
            return std::nullopt;
    } else if (!before.beyondAscii) {
        after.encoding = addedBeyondAscii && isValidUtf8(added) ? PlainTextEncoding::Utf8
                                                                : PlainTextEncoding::Cp1251;
    }
    after.beyondAscii = before.beyondAscii || addedBeyondAscii;
    after.size = before.size + added.size();
    // The hash already covers the old bytes, so this makes it that of the whole file.
    hash.add(added);
    after.hash = hash.value();
    after.endsWithLineFeed = added.back() == '\n';

    // Every line but the last ends in a line break: no more lines than bytes.
    ResultTableBuilder builder(beforeTable, added.size(), 2 * added.size());
    std::size_t lines = beforeTable.lineCount();
    forEachPlainTextLine(added, after.encoding, limits.lines, LongestGameLineBytes, CutLineBytes,
                         [&](std::string&& line, bool cut) {
                             // The count starts with the old lines: with 8 of them and a limit of
                             // 10, two more pass and the third throws.
                             if (lines++ == limits.lines)
                                 throw TooManyLines();
                             if (cut)
                                 builder.addOtherLine(line);
                             else
                                 builder.add(line);
                         });
    return builder.finish();
}

} // namespace plimtok
