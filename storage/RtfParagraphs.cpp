// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfParagraphs.h"

#include "CodePage.h"
#include "RatingLimits.h"
#include "Utf8.h"

namespace plimtok {

// Turns bytes, UTF-16 units and characters into UTF-8 paragraphs. Multi-byte input waits in bytes_
// and a high surrogate in highSurrogate_, and every other kind of input first flushes what is
// waiting, so text keeps its order. Finished paragraphs pass through keep, which counts them and
// hands them to the sink or stores them. The CodePage behind waiting bytes is held by pointer and
// must live until they are flushed.
void RtfParagraphs::addByte(const CodePage& page, unsigned char byte) {
    if (page.isSingleByte()) {
        flushBytes();
        flushSurrogate();
        paragraph_ += page.utf8For(byte);
        return;
    }
    // Bytes waiting from another page must be decoded by that page before bytesPage_ changes.
    if (bytesPage_ != &page)
        flushBytes();
    flushSurrogate();
    bytes_.push_back(static_cast<char>(byte));
    bytesPage_ = &page;
}

void RtfParagraphs::addBytes(const CodePage& page, std::string_view bytes) {
    if (!page.isSingleByte()) {
        for (char byte : bytes)
            addByte(page, static_cast<unsigned char>(byte));
        return;
    }
    flushBytes();
    flushSurrogate();
    page.decode(bytes, paragraph_);
}

void RtfParagraphs::addUnicodeUnit(char32_t unit) {
    flushBytes();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushSurrogate();
        highSurrogate_ = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate_ == 0) {
            appendUtf8(paragraph_, ReplacementChar);
            return;
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        const char32_t cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        highSurrogate_ = 0;
        appendUtf8(paragraph_, cp);
        return;
    }
    flushSurrogate();
    appendUtf8(paragraph_, unit);
}

void RtfParagraphs::addCharacter(char32_t codePoint) {
    flushBytes();
    flushSurrogate();
    appendUtf8(paragraph_, codePoint);
}

void RtfParagraphs::endParagraph() {
    flushBytes();
    flushSurrogate();
    keep(std::string(paragraph_)); // sized to fit; the buffer keeps its room
    paragraph_.clear();
}

void RtfParagraphs::keep(std::string&& paragraph) {
    // Checked before counting, so exactly maxLines_ paragraphs get through and the next one throws
    // without reaching the sink.
    if (count_ == maxLines_)
        throw TooManyLines();
    ++count_;
    if (sink_)
        sink_(std::move(paragraph));
    else
        paragraphs_.push_back(std::move(paragraph));
}

void RtfParagraphs::endOpenParagraph() {
    flushBytes();
    flushSurrogate();
    // Only spaces count as blank: a lone tab is still kept as a paragraph.
    if (paragraph_.find_first_not_of(' ') != std::string::npos)
        endParagraph();
    paragraph_.clear();
}

void RtfParagraphs::addParagraph(std::string text) {
    endOpenParagraph();
    keep(std::move(text));
}

std::vector<std::string> RtfParagraphs::finish() {
    endOpenParagraph();
    return std::move(paragraphs_);
}

void RtfParagraphs::flushBytes() {
    if (bytes_.empty())
        return;
    bytesPage_->decode(bytes_, paragraph_);
    bytes_.clear();
}

void RtfParagraphs::flushSurrogate() {
    if (highSurrogate_ != 0) {
        appendUtf8(paragraph_, ReplacementChar);
        highSurrogate_ = 0;
    }
}

} // namespace plimtok
