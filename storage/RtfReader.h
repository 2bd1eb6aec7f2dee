#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// True when the bytes open a rich-text document: "{\rtf" and no more letters.
bool BeginsAsRtf(std::string_view bytes);

struct RtfDocument {
    std::vector<std::string> paragraphs;
    // Where a paragraph from WriteRtfParagraph can go so that the document
    // reads as these paragraphs and that one after them: the offset of the
    // brace that closes the document. None when the document ends otherwise
    // (cut off, text after the brace, a state the paragraph would not read
    // back in); it must then be written anew.
    std::optional<std::size_t> paragraphInsertPoint;
};

// The text of each paragraph of a rich-text document, as UTF-8. Headers,
// tables of fonts, colours and styles, pictures, hidden destinations and all
// formatting are dropped; \tab is a tab and \line a line feed inside the
// paragraph. Bytes are decoded by the page in force: the font's charset, or
// else the document's \ansicpg.
//
// Damaged documents are read for what they hold, never refused:
// - a file cut off inside its groups yields the paragraphs up to the cut;
// - whatever follows the brace that closes the document is read as plain
//   text lines, so lines another program appended there are kept;
// - groups nest to any depth, but only the first MaxSavedGroups levels keep
//   formatting of their own; deeper ones share it, which costs no memory;
// - \binN and \ucN never reach beyond the end of the input or of their group.
//
// With the paragraphs comes where one more may go (see RtfDocument). Throws
// TooManyLines past MaxDocumentLines.
RtfDocument ReadRtfDocument(std::string_view rtf);

} // namespace plimtok
