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
RtfDocument ReadRatingDocument(std::string_view document, const RatingLimits& limits) {
    // The header decides; once it says rich text, the reader reads what is
    // there rather than falling back to showing the markup as text. A
    // document with more lines than any rating file could hold is refused
    // whole, and so never rewritten.
    try {
        if (!BeginsAsRtf(document))
            return {ReadPlainTextLines(document, limits.lines), std::nullopt};
        return ReadRtfDocument(document, limits);
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark) && BeginsAsRtf(bytes.substr(Utf8ByteOrderMark.size())))
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    return bytes;
}

} // namespace

std::vector<std::string> ReadRatingLines(std::string_view bytes, const RatingLimits& limits) {
    return ReadRatingDocument(WithoutByteOrderMark(bytes), limits).paragraphs;
}

void ForEachRatingLine(std::string_view bytes, const std::function<void(std::string&&)>& sink,
                       const RatingLimits& limits) {
    const std::string_view document = WithoutByteOrderMark(bytes);
    if (BeginsAsRtf(document)) {
        std::vector<std::string> paragraphs = ReadRatingDocument(document, limits).paragraphs;
        for (std::string& paragraph : paragraphs)
            sink(std::exchange(paragraph, {}));
        return;
    }
    try {
        ForEachPlainTextLine(document, limits.lines, sink);
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

AppendedRating AppendRatingLine(std::string_view bytes, const std::string& line,
                                const RatingLimits& limits) {
    const std::string_view document = WithoutByteOrderMark(bytes);
    RtfDocument read = ReadRatingDocument(document, limits);
    if (read.paragraphs.size() >= limits.lines)
        throw PlatformError(errors::FailedToSaveStream);

    AppendedRating appended;
    appended.lines = std::move(read.paragraphs);
    appended.lines.push_back(line);
    if (read.paragraphPlace) {
        const std::size_t at = read.paragraphPlace->offset;
        appended.head_ = document.substr(0, at);
        appended.paragraph_ = WriteRtfParagraph(line, read.paragraphPlace->style);
        appended.tail_ = document.substr(at);
        appended.size_ = document.size() + appended.paragraph_.size();
    } else {
        appended.rewritten_ = true;
        appended.size_ = RtfDocumentSize(appended.lines);
    }
    if (appended.size_ > static_cast<unsigned long long>(limits.bytes))
        throw PlatformError(errors::FailedToSaveStream);
    return appended;
}

void AppendedRating::writeTo(const std::function<void(std::string_view)>& sink) const {
    if (rewritten_) {
        WriteRtfDocumentTo(lines, sink);
        return;
    }
    sink(head_);
    sink(paragraph_);
    sink(tail_);
}

std::string AppendedRating::document() const {
    if (rewritten_)
        return WriteRtfDocument(lines);
    std::string whole;
    whole.reserve(size_);
    writeTo([&whole](std::string_view piece) { whole.append(piece); });
    return whole;
}

std::string WriteRatingLines(const std::vector<std::string>& lines) {
    return WriteRtfDocument(lines);
}

} // namespace plimtok
