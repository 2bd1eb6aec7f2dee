// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingText.h"

#include "PlainTextReader.h"
#include "PlatformError.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "StorageErrors.h"
#include "Utf8.h"

#include <utility>

namespace plimtok {

namespace {

// The lines, and for a rich-text document where in the document (after any
// byte-order mark) one more paragraph may go.
RtfDocument readRatingDocument(std::string_view document, const RatingLimits& limits) {
    // The header decides; once it says rich text, the reader reads what is
    // there rather than falling back to showing the markup as text. A
    // document with more lines than any rating file could hold is refused
    // whole, and so never rewritten.
    try {
        // The empty place tells appendRatingLine that no paragraph can be inserted and the
        // document has to be written anew.
        if (!beginsAsRtf(document))
            return {readPlainTextLines(document, limits.lines), std::nullopt};
        return readRtfDocument(document, limits);
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    // The mark goes only when rich text follows it. Plain text keeps it, because
    // plainTextEncodingOf needs it to choose UTF-8.
    if (bytes.starts_with(Utf8ByteOrderMark) && beginsAsRtf(bytes.substr(Utf8ByteOrderMark.size())))
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    return bytes;
}

} // namespace

bool isRichTextRating(std::string_view bytes) {
    return beginsAsRtf(withoutByteOrderMark(bytes));
}

bool isBinaryNotRating(std::string_view bytes) {
    return !isRichTextRating(bytes) && bytes.find('\0') != std::string_view::npos;
}

std::vector<std::string> readRatingLines(std::string_view bytes, const RatingLimits& limits) {
    return readRatingDocument(withoutByteOrderMark(bytes), limits).paragraphs;
}

void forEachRatingLine(std::string_view bytes, const std::function<void(std::string&&)>& sink,
                       const RatingLimits& limits) {
    const std::string_view document = withoutByteOrderMark(bytes);
    // The same test as in readRatingDocument, so both ways of reading take a file for the same
    // format.
    if (beginsAsRtf(document)) {
        try {
            forEachRtfParagraph(document, sink, limits);
        } catch (const TooManyLines&) {
            throw PlatformError(errors::FailedToLoadStream);
        }
        return;
    }
    try {
        forEachPlainTextLine(document, limits.lines, sink);
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

AppendedRating appendRatingLine(std::string_view bytes, const std::string& line,
                                const RatingLimits& limits) {
    const std::string_view document = withoutByteOrderMark(bytes);
    RtfDocument read = readRatingDocument(document, limits);
    // A full file can still be read but has no room for another line: with a limit of 3, a
    // plain-text file of 3 lines loads and is refused here.
    if (read.paragraphs.size() >= limits.lines)
        throw PlatformError(errors::FailedToSaveStream);

    AppendedRating appended;
    // Only the paragraphs are moved out; paragraphPlace stays usable below.
    appended.lines = std::move(read.paragraphs);
    appended.lines.push_back(line);
    if (read.paragraphPlace) {
        // The offset counts from after any byte-order mark, so head and tail must be cut from
        // `document`, not from `bytes`. With offset 90 in a document of 100 bytes, the head is 90
        // and the tail 10; a paragraph of 20 makes the size 120.
        const std::size_t at = read.paragraphPlace->offset;
        appended.head_ = document.substr(0, at);
        appended.paragraph_ = writeRtfParagraph(line, read.paragraphPlace->style);
        appended.tail_ = document.substr(at);
        appended.size_ = document.size() + appended.paragraph_.size();
    } else {
        appended.rewritten_ = true;
        // The size is worked out from the lines alone, so the check below can refuse before any
        // document is built.
        appended.size_ = rtfDocumentSize(appended.lines);
    }
    if (appended.size_ > static_cast<unsigned long long>(limits.bytes))
        throw PlatformError(errors::FailedToSaveStream);
    return appended;
}

void AppendedRating::writeTo(const std::function<void(std::string_view)>& sink) const {
    // size_ was computed from these same lines, so they must not change between appendRatingLine
    // and the writing.
    if (rewritten_) {
        writeRtfDocumentTo(lines, sink);
        return;
    }
    // The order matters: the paragraph goes exactly where the document was split. `lines` plays no
    // part here, so a change to it would not reach the output.
    sink(head_);
    sink(paragraph_);
    sink(tail_);
}

std::string AppendedRating::document() const {
    if (rewritten_)
        return writeRtfDocument(lines);
    std::string whole;
    // size_ is the length of all three pieces together, so the string does not grow again while
    // they are appended.
    whole.reserve(size_);
    writeTo([&whole](std::string_view piece) { whole.append(piece); });
    return whole;
}

std::string writeRatingLines(const std::vector<std::string>& lines) {
    // Checks no limits, unlike appendRatingLine; a caller that needs them has to apply them
    // itself.
    return writeRtfDocument(lines);
}

} // namespace plimtok
