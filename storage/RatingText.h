#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// The lines of a rating file's bytes: the paragraphs of a rich-text document,
// or else the lines of plain text. A document too large to hold in memory
// either way raises "Failed to Load Stream".
std::vector<std::string> ReadRatingLines(std::string_view bytes);

// The rich-text document the rating file is saved as.
std::string WriteRatingLines(const std::vector<std::string>& lines);

struct AppendedRating {
    std::vector<std::string> lines; // the file's lines and the new one
    std::string document;           // what reads back as exactly those lines
};

// A rating file's bytes with one more line at the end. A rich-text document
// that ends cleanly gets the line as one more paragraph before its closing
// brace, and everything else in it is kept byte for byte; that also spares
// encoding thousands of old lines again. Any other file (plain text, a
// damaged document, lines after the brace) is written anew from its lines.
// Raises as ReadRatingLines does.
AppendedRating AppendRatingLine(std::string_view bytes, const std::string& line);

} // namespace plimtok
