// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RtfParagraphStyle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// A rich-text document with one paragraph for each UTF-8 line, in
// Windows-1251 with a Cyrillic font. Characters outside that code page are
// written as Unicode escapes, and the RTF syntax characters are escaped, so
// every line reads back exactly as it was given, whatever a player typed.
std::string WriteRtfDocument(const std::vector<std::string>& paragraphs);

// The size of what WriteRtfDocument writes, without writing it.
std::size_t RtfDocumentSize(const std::vector<std::string>& paragraphs);

// The same document handed to `sink` a piece at a time, so a large document
// never sits in memory whole.
void WriteRtfDocumentTo(const std::vector<std::string>& paragraphs,
                        const std::function<void(std::string_view)>& sink);

// One paragraph as it goes into another document: by default exactly as
// WriteRtfDocument writes it.
std::string WriteRtfParagraph(std::string_view paragraph, const RtfParagraphStyle& style = {});

} // namespace plimtok
