#pragma once

#include <cstddef>
#include <stdexcept>

namespace plimtok {

// Far more lines than a rating file gains in a lifetime of play. A file that
// would read as more is refused instead of being turned into gigabytes of
// memory (a 50 MB file of bare line breaks would otherwise cost 1.6 GB).
inline constexpr std::size_t MaxDocumentLines = 2'000'000;

class TooManyLines : public std::length_error {
  public:
    TooManyLines() : std::length_error("the document holds too many lines") {}
};

} // namespace plimtok
