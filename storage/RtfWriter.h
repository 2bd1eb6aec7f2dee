#pragma once

#include <string>
#include <vector>

namespace plimtok {

// A rich-text document with one paragraph for each UTF-8 line, in
// Windows-1251 with a Cyrillic font. Characters outside that code page are
// written as Unicode escapes, and the RTF syntax characters are escaped, so
// every line reads back exactly as it was given, whatever a player typed.
std::string WriteRtfDocument(const std::vector<std::string>& paragraphs);

} // namespace plimtok
