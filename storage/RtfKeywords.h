// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace plimtok {

// What the reader does with a control word. Words it does not list only
// change formatting, and are passed over.
enum class RtfAction : std::uint8_t {
    EndParagraph,    // \par, \sect, \row
    Character,       // \tab, \line, \emdash...: the code point in `value`
    Unicode,         // \uN
    UnicodeSkip,     // \ucN
    Binary,          // \binN: N raw bytes follow
    Font,            // \fN
    FontCharset,     // \fcharsetN, inside the font table
    FontCodePage,    // \cpgN, inside the font table
    DocumentPage,    // \ansi, \mac, \pc, \pca: the page in `value`
    DocumentPageN,   // \ansicpgN
    DefaultFont,     // \deffN
    Plain,           // \plain: back to the default font
    FontTable,       // \fonttbl
    SkipDestination, // a group holding no text of the document
};

struct RtfKeyword {
    std::string_view name;
    RtfAction action;
    std::uint32_t value = 0;
};

// nullptr for a word the reader does not act on.
const RtfKeyword* FindRtfKeyword(std::string_view name);

// The code page of a font's \fcharsetN; 0 when the font just uses the
// document's own page (the DEFAULT charset, and charsets unknown here).
int CodePageForCharset(int charset);

} // namespace plimtok
