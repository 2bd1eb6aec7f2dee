#include "RatingText.h"

#include "LineLimit.h"
#include "PlainTextReader.h"
#include "PlatformError.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "StorageErrors.h"
#include "Utf8.h"

namespace plimtok {

namespace {

// The lines, and for a rich-text document the offset in `bytes` where one
// more paragraph may go.
RtfDocument ReadRatingDocument(std::string_view bytes) {
    std::string_view document = bytes;
    if (document.starts_with(Utf8ByteOrderMark))
        document.remove_prefix(Utf8ByteOrderMark.size());
    // The header decides; once it says rich text, the reader reads what is
    // there rather than falling back to showing the markup as text. A
    // document with more lines than any rating file could hold is refused
    // whole, and so never rewritten.
    try {
        if (!BeginsAsRtf(document))
            return {ReadPlainTextLines(bytes), std::nullopt};
        RtfDocument rtf = ReadRtfDocument(document);
        if (rtf.paragraphInsertPoint)
            *rtf.paragraphInsertPoint += bytes.size() - document.size();
        return rtf;
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

} // namespace

std::vector<std::string> ReadRatingLines(std::string_view bytes) {
    return ReadRatingDocument(bytes).paragraphs;
}

AppendedRating AppendRatingLine(std::string_view bytes, const std::string& line) {
    RtfDocument read = ReadRatingDocument(bytes);
    AppendedRating appended{std::move(read.paragraphs), {}};
    appended.lines.push_back(line);
    if (!read.paragraphInsertPoint) {
        appended.document = WriteRtfDocument(appended.lines);
        return appended;
    }
    const std::size_t at = *read.paragraphInsertPoint;
    const std::string paragraph = WriteRtfParagraph(line);
    appended.document.reserve(bytes.size() + paragraph.size());
    appended.document.append(bytes.substr(0, at));
    appended.document.append(paragraph);
    appended.document.append(bytes.substr(at));
    return appended;
}

std::string WriteRatingLines(const std::vector<std::string>& lines) {
    return WriteRtfDocument(lines);
}

} // namespace plimtok
