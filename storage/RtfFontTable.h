// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <unordered_map>

namespace plimtok {

// Which code page the bytes of a rich-text document are in: the page of the
// font in use (its \cpg, else its \fcharset), else the document's \ansicpg.
class RtfFontTable {
  public:
    static constexpr int DefaultDocumentPage = 1252; // what "\ansi" alone means

    void setDocumentPage(int page) { documentPage_ = page; }
    void setDefaultFont(int font) { defaultFont_ = font; }

    // Inside \fonttbl: \fN starts a font's entry, \fcharsetN and \cpgN fill it.
    void beginFont(int font) { fontBeingDefined_ = font; }
    void setCharset(int charset);
    void setCodePage(int page);

    // The code page number for text in a font; -1 is the document's
    // default font.
    int pageFor(int font) const;
    int documentPage() const { return documentPage_; }

    // The font a paragraph added at the end is best written in: the
    // lowest-numbered font with a Cyrillic page, else the lowest-numbered one
    // that is not a symbol font; -1 when the table names no font, none when
    // it names symbol fonts only.
    std::optional<int> textFont() const;

  private:
    struct Font {
        int charset = -1;
        int codePage = 0;
    };
    Font* fontBeingDefined();

    int documentPage_ = DefaultDocumentPage;
    int defaultFont_ = 0;
    int fontBeingDefined_ = -1;
    std::unordered_map<int, Font> fonts_;
};

} // namespace plimtok
