// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// How a paragraph is written into a rich-text document. Each paragraph
// starts from a known state of its own (default paragraph and character
// formatting, outside any table, visible, a font that has the text's
// characters), so it reads the same in any reader whatever came before it.
struct RtfParagraphStyle {
    int font = 0; // the \fN it is written in; -1 for none (a document without a font table)
    // Cyrillic as Windows-1251 bytes, which needs a Cyrillic font in a
    // Windows-1251 document; otherwise every character beyond ASCII is a
    // Unicode escape, which any page and font reads alike.
    bool cp1251Text = true;
};

} // namespace plimtok
