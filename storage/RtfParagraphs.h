// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plimtok {

class CodePage;

// Gathers the text of a rich-text document paragraph by paragraph, as UTF-8,
// from what the reader finds: bytes in the code page in force, UTF-16 units
// of \uN (surrogate pairs joined, lone halves made U+FFFD) and characters.
// Bytes of a multi-byte page wait until the character they make is whole.
class RtfParagraphs {
  public:
    // Each ended paragraph goes to `sink` when there is one, and is then not
    // kept: a reader that needs one line at a time never holds them all.
    using Sink = std::function<void(std::string&&)>;
    explicit RtfParagraphs(std::size_t maxLines, Sink sink = {})
        : maxLines_(maxLines), sink_(std::move(sink)) {}

    void addByte(const CodePage& page, unsigned char byte);
    void addBytes(const CodePage& page, std::string_view bytes);
    void addUnicodeUnit(char32_t unit);
    void addCharacter(char32_t codePoint);

    // Nothing waits for a next byte or unit: decoded text may go straight
    // into current().
    bool settled() const { return bytes_.empty() && highSurrogate_ == 0; }
    std::string& current() { return paragraph_; }
    bool currentIsEmpty() const { return paragraph_.empty(); }

    // Throws TooManyLines past maxLines.
    void endParagraph();
    // The text after the last paragraph mark is one more paragraph, unless it
    // is only the blanks writers leave before the closing brace.
    void endOpenParagraph();
    // A whole line of text read some other way; the open paragraph is ended
    // first. Throws TooManyLines past maxLines.
    void addParagraph(std::string text);
    // All paragraphs, the open one ended as endOpenParagraph does (none when
    // they went to a sink).
    std::vector<std::string> finish();

  private:
    void flushBytes();
    void flushSurrogate();
    void keep(std::string&& paragraph);

    std::size_t maxLines_;
    Sink sink_;
    std::size_t count_ = 0;
    std::string bytes_;
    const CodePage* bytesPage_ = nullptr;
    char32_t highSurrogate_ = 0;
    std::string paragraph_;
    std::vector<std::string> paragraphs_;
};

} // namespace plimtok
