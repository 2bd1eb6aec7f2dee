// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"
#include "RtfParagraphStyle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// True when the bytes open a rich-text document: "{\rtf" and no more letters.
bool beginsAsRtf(std::string_view bytes);

// Where one more paragraph can go in a document, and how it is written there.
struct RtfParagraphPlace {
    std::size_t offset; // of the brace that closes the document
    RtfParagraphStyle style;
};

struct RtfDocument {
    std::vector<std::string> paragraphs;
    // Where a paragraph from writeRtfParagraph can go so that the document
    // reads as these paragraphs and that one after them. None when the
    // document ends otherwise (cut off, anything after the brace, a font
    // table of symbol fonts only); it must then be written anew.
    std::optional<RtfParagraphPlace> paragraphPlace;
};

// The text of each paragraph of a rich-text document, as UTF-8. Headers,
// tables of fonts, colours and styles, pictures, hidden destinations and all
// formatting are dropped; \tab is a tab and \line a line feed inside the
// paragraph. Bytes are decoded by the page in force: the font's charset, or
// else the document's \ansicpg.
//
// Damaged documents are read for what they hold, never refused:
// - a file cut off inside its groups yields the paragraphs up to the cut;
// - after the brace that closes the document, lines of plain text are read
//   as lines, so lines another program appended there are kept, while a
//   line that begins as markup (a backslash or a brace) is read as rich
//   text, as word processors read it;
// - groups nest to any depth, but only the first MaxSavedGroups levels keep
//   formatting of their own; deeper ones share it, which costs no memory;
// - \binN and \ucN never reach beyond the end of the input or of their group.
//
// With the paragraphs comes where one more may go (see RtfDocument). Throws
// TooManyLines past limits.lines.
RtfDocument readRtfDocument(std::string_view rtf, const RatingLimits& limits = {});

// The same paragraphs handed to `sink` one at a time, in order, as they are
// read, none kept; returns where one more paragraph may go.
std::optional<RtfParagraphPlace> forEachRtfParagraph(std::string_view rtf,
                                                     const std::function<void(std::string&&)>& sink,
                                                     const RatingLimits& limits = {});

} // namespace plimtok
