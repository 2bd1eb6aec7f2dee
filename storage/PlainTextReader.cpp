// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainTextReader.h"

#include "Cp1251.h"
#include "RatingLimits.h"
#include "Utf8.h"

#include <algorithm>

namespace plimtok {

// Splits plain text into UTF-8 lines in one pass over the bytes. plainTextEncodingOf settles the
// encoding once for the whole input and takes a byte-order mark off the caller's view, so it must
// run before the splitting. The shorter overloads funnel into the one with a cut length, whose
// loop finds the breaks, counts, decodes and hands over. Each line is moved into the sink;
// readPlainTextLines is the one that gathers them.
PlainTextEncoding plainTextEncodingOf(std::string_view& bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
        return PlainTextEncoding::Utf8;
    }
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Pure ASCII comes out as Cp1251, which decodes it the same, so validity is tested only when a
    // high byte exists.
    return beyondAscii && isValidUtf8(bytes) ? PlainTextEncoding::Utf8 : PlainTextEncoding::Cp1251;
}

void forEachPlainTextLine(std::string_view bytes, std::size_t maxLines,
                          const std::function<void(std::string&&)>& sink) {
    const PlainTextEncoding encoding = plainTextEncodingOf(bytes);
    forEachPlainTextLine(bytes, encoding, maxLines, sink);
}

void forEachPlainTextLine(std::string_view bytes, PlainTextEncoding encoding, std::size_t maxLines,
                          const std::function<void(std::string&&)>& sink) {
    // No line can be longer than npos, so nothing is cut and the flag can be dropped.
    forEachPlainTextLine(bytes, encoding, maxLines, std::string_view::npos, 0,
                         [&sink](std::string&& line, bool) { sink(std::move(line)); });
}

void forEachPlainTextLine(std::string_view bytes, PlainTextEncoding encoding, std::size_t maxLines,
                          std::size_t longestLine, std::size_t cutTo,
                          const std::function<void(std::string&&, bool)>& sink) {
    const bool utf8 = encoding == PlainTextEncoding::Utf8;
    std::size_t count = 0;
    std::size_t start = 0;
    // The next line feed is looked for once and kept until it is passed, so
    // a file of carriage returns alone is not searched to its end per line.
    std::size_t nextFeed = std::string_view::npos;
    while (start < bytes.size()) {
        if (nextFeed == std::string_view::npos || nextFeed < start) {
            nextFeed = bytes.find('\n', start);
            if (nextFeed == std::string_view::npos)
                nextFeed = bytes.size();
        }
        // The search stops at the line feed: in "a\r\nb" nextFeed is 2, and the return at 1 ends
        // the line.
        const std::size_t nextReturn = bytes.substr(0, nextFeed).find('\r', start);
        std::size_t end = nextReturn == std::string_view::npos ? nextFeed : nextReturn;
        // Tested before counting, so exactly maxLines lines pass and the next one throws
        // undecoded.
        if (count == maxLines)
            throw TooManyLines();
        ++count;
        std::string_view line = bytes.substr(start, end - start);
        const bool cut = line.size() > longestLine;
        if (cut) {
            // The loop below looks at the first byte dropped: for D1 8F D1 8F cut to 3 that is 8F,
            // a continuation byte, so kept falls back to 2.
            std::size_t kept = std::min(cutTo, line.size());
            // Not inside a character of UTF-8.
            while (utf8 && kept > 0 && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80)
                --kept;
            line = line.substr(0, kept);
        }
        std::string text = utf8 ? validUtf8(line) : decodeCp1251(line);
        if (cut)
            text += "\u2026";
        sink(std::move(text), cut);
        // CR LF is one break: in "a\r\nb" end moves from 1 to 2 and the next line starts at 3,
        // with no empty line between.
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

std::vector<std::string> readPlainTextLines(std::string_view bytes, std::size_t maxLines) {
    std::vector<std::string> lines;
    forEachPlainTextLine(bytes, maxLines,
                         [&lines](std::string&& line) { lines.push_back(std::move(line)); });
    return lines;
}

} // namespace plimtok
