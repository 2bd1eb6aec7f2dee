#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// A rich-text document with one paragraph for each UTF-8 line, in
// Windows-1251 with a Cyrillic font. Characters outside that code page are
// written as Unicode escapes, and the RTF syntax characters are escaped, so
// every line reads back exactly as it was given, whatever a player typed.
std::string WriteRtfDocument(const std::vector<std::string>& paragraphs);

// One paragraph exactly as WriteRtfDocument writes it, for a document whose
// Windows-1251 text and one-character Unicode fallbacks it continues.
std::string WriteRtfParagraph(std::string_view paragraph);

} // namespace plimtok
