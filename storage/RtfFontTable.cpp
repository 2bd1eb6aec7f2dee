// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfFontTable.h"

#include "RtfKeywords.h"

namespace plimtok {

namespace {
// Fonts past this many are ignored; a document would need megabytes of
// font table to reach it.
constexpr std::size_t MaxFonts = 4096;
// Windows' SYMBOL_CHARSET: letters drawn as Greek and other signs.
constexpr int SymbolCharset = 2;
constexpr int CyrillicPage = 1251;
} // namespace

// Finds or creates the entry for the current font number. A full table returns nullptr for a new
// number, while fonts already in it can still be changed.
RtfFontTable::Font* RtfFontTable::fontBeingDefined() {
    auto font = fonts_.find(fontBeingDefined_);
    if (font != fonts_.end())
        return &font->second;
    if (fonts_.size() >= MaxFonts)
        return nullptr;
    return &fonts_.emplace(fontBeingDefined_, Font{}).first->second;
}

void RtfFontTable::setCharset(int charset) {
    if (Font* font = fontBeingDefined())
        font->charset = charset;
}

void RtfFontTable::setCodePage(int page) {
    if (Font* font = fontBeingDefined())
        font->codePage = page;
}

// A \cpg page wins over the charset's page, and the document's page stands in when the font is
// unknown or gives neither. With document page 1252, charset 204 alone yields 1251.
int RtfFontTable::pageFor(int fontNumber) const {
    int page = documentPage_;
    if (auto font = fonts_.find(fontNumber >= 0 ? fontNumber : defaultFont_);
        font != fonts_.end()) {
        if (font->second.codePage > 0)
            page = font->second.codePage;
        else if (const int charsetPage = CodePageForCharset(font->second.charset); charsetPage > 0)
            page = charsetPage;
    }
    return page;
}

std::optional<int> RtfFontTable::textFont() const {
    if (fonts_.empty())
        return -1;
    std::optional<int> cyrillic;
    std::optional<int> text;
    for (const auto& [number, font] : fonts_) {
        // A charset or page set before any beginFont lands under number -1, which no paragraph can
        // select.
        if (font.charset == SymbolCharset || number < 0)
            continue;
        // The map has no order, so the lowest number is found by comparing: Cyrillic fonts 7 and 3
        // give 3, even if a Western font 0 exists.
        if (pageFor(number) == CyrillicPage && (!cyrillic || number < *cyrillic))
            cyrillic = number;
        if (!text || number < *text)
            text = number;
    }
    return cyrillic ? cyrillic : text;
}

} // namespace plimtok
