// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// The lines of a plain-text file as UTF-8. Lines end at CR LF, LF or CR; a
// break at the very end does not start another line. The bytes are
// Windows-1251, unless they carry a UTF-8 byte-order mark or are valid UTF-8
// with something beyond ASCII in it, which a Windows-1251 Cyrillic text never
// is; malformed bytes in a file marked as UTF-8 become U+FFFD. Throws
// TooManyLines past maxLines.
std::vector<std::string> readPlainTextLines(std::string_view bytes,
                                            std::size_t maxLines = RatingLimits{}.lines);

// The same lines handed to `sink` one at a time, so that they never all sit
// in memory at once. Throws TooManyLines past maxLines, before the first
// line too many reaches the sink.
void forEachPlainTextLine(std::string_view bytes, std::size_t maxLines,
                          const std::function<void(std::string&&)>& sink);

// The two steps of that, for a reader that reads parts of one file at once:
// which encoding the whole file is in (a UTF-8 byte-order mark is taken off
// `bytes`), and the lines of a part that begins a line, in that encoding.
enum class PlainTextEncoding { Cp1251, Utf8 };
PlainTextEncoding plainTextEncodingOf(std::string_view& bytes);
void forEachPlainTextLine(std::string_view bytes, PlainTextEncoding encoding, std::size_t maxLines,
                          const std::function<void(std::string&&)>& sink);

// The same for a reader that only shows the lines: a line of more than
// `longestLine` bytes reaches `sink` cut to its first `cutTo` bytes and
// "…", with `cut` set, so that one huge line costs no more than a short one.
void forEachPlainTextLine(std::string_view bytes, PlainTextEncoding encoding, std::size_t maxLines,
                          std::size_t longestLine, std::size_t cutTo,
                          const std::function<void(std::string&& line, bool cut)>& sink);

} // namespace plimtok
