// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// The lines of a rating file's bytes: the paragraphs of a rich-text document,
// or else the lines of plain text. A document past the limits raises "Failed
// to Load Stream".
std::vector<std::string> readRatingLines(std::string_view bytes, const RatingLimits& limits = {});

// Whether the bytes are read as a rich-text document (after a UTF-8
// byte-order mark, if any) rather than as lines of plain text.
bool isRichTextRating(std::string_view bytes);

// Plain text with a zero byte: a picture, an archive, anything but lines
// someone wrote. Rich text may carry any byte in \bin data, and is not.
// The readers that only show a file refuse such bytes.
bool isBinaryNotRating(std::string_view bytes);

// The same lines handed to `sink` one at a time, as they are read, for
// readers that keep less than the lines themselves: no line is held once it
// is handed over. A document past the line limit raises "Failed to Load
// Stream" once the lines within the limit have been handed over.
void forEachRatingLine(std::string_view bytes, const std::function<void(std::string&&)>& sink,
                       const RatingLimits& limits = {});

// The rich-text document the rating file is saved as.
std::string writeRatingLines(const std::vector<std::string>& lines);

// A rating file's bytes with one more line at the end, ready to be written.
// It holds views into the bytes it was made from, which must outlive it.
class AppendedRating {
  public:
    std::vector<std::string> lines; // the file's lines and the new one

    // The size of the document and the document itself, which reads back as
    // exactly `lines`; writeTo hands it over a piece at a time.
    std::size_t size() const { return size_; }
    void writeTo(const std::function<void(std::string_view)>& sink) const;
    std::string document() const;

  private:
    friend AppendedRating appendRatingLine(std::string_view, const std::string&,
                                           const RatingLimits&);
    bool rewritten_ = false; // `lines` written anew; otherwise head, paragraph, tail
    std::string_view head_;
    std::string paragraph_;
    std::string_view tail_;
    std::size_t size_ = 0;
};

// A rich-text document that ends cleanly gets the line as one more paragraph
// before its closing brace (see RtfParagraphStyle), and everything else in it
// is kept byte for byte, except a byte-order mark before it, which word
// processors take for a sign of plain text; that also spares encoding
// thousands of old lines again. Any other file (plain text, a damaged
// document, anything after the brace) is written anew from its lines.
//
// Raises as readRatingLines does, and "Failed to Save Stream" when the
// document would be past the limits, and so refused by the next save: it is
// then never written, and never built in memory.
AppendedRating appendRatingLine(std::string_view bytes, const std::string& line,
                                const RatingLimits& limits = {});

} // namespace plimtok
