#include "RatingText.h"

#include "LineLimit.h"
#include "PlainTextReader.h"
#include "PlatformError.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "StorageErrors.h"

namespace plimtok {

std::vector<std::string> ReadRatingLines(std::string_view bytes) {
    constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
    std::string_view document = bytes;
    if (document.starts_with(Utf8ByteOrderMark))
        document.remove_prefix(Utf8ByteOrderMark.size());
    // The header decides; once it says rich text, the reader reads what is
    // there rather than falling back to showing the markup as text. A
    // document with more lines than any rating file could hold is refused
    // whole, and so never rewritten.
    try {
        if (BeginsAsRtf(document))
            return ReadRtfParagraphs(document);
        return ReadPlainTextLines(bytes);
    } catch (const TooManyLines&) {
        throw PlatformError(errors::FailedToLoadStream);
    }
}

std::string WriteRatingLines(const std::vector<std::string>& lines) {
    return WriteRtfDocument(lines);
}

} // namespace plimtok
