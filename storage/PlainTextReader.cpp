#include "PlainTextReader.h"

#include "Cp1251.h"
#include "RatingLimits.h"
#include "Utf8.h"

#include <algorithm>

namespace plimtok {

namespace {

bool IsUtf8(std::string_view& bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
        return true;
    }
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isValidUtf8(bytes);
}

} // namespace

std::vector<std::string> readPlainTextLines(std::string_view bytes, std::size_t maxLines) {
    const bool utf8 = IsUtf8(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (lines.size() == maxLines)
            throw TooManyLines();
        const std::string_view line = bytes.substr(start, end - start);
        lines.push_back(utf8 ? validUtf8(line) : decodeCp1251(line));
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace plimtok
