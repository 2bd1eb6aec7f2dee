// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace plimtok::server {

namespace {

// Builds compact JSON by appending at a cursor into one byte buffer that grows on demand. Each
// write first asks for room, then moves the cursor past what it wrote. Two flags shared by the
// calls decide where commas go, so no stack of open objects and arrays is kept. Nesting is not
// checked: callers must pair each begin with its end and follow each key with one value. Taking
// the result resets the writer for another document.
constexpr char Hex[] = "0123456789abcdef";

// The short escapes JSON has; zero for a character written as \u00XX.
char shortEscape(char16_t c) {
    switch (c) {
    case u'"':
        return '"';
    case u'\\':
        return '\\';
    case u'\b':
        return 'b';
    case u'\f':
        return 'f';
    case u'\n':
        return 'n';
    case u'\r':
        return 'r';
    case u'\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

JsonWriter::JsonWriter(qsizetype expectedBytes) {
    buffer_.resize(std::max<qsizetype>(expectedBytes, 64));
}

// The pointer holds only until the next call, which may move the buffer, and the cursor stays put
// until the caller advances used_. With 64 bytes, 60 of them used, a request for 100 grows the
// buffer to 160, as doubling to 128 would not do.
char* JsonWriter::room(qsizetype bytes) {
    if (used_ + bytes > buffer_.size())
        buffer_.resize(std::max(buffer_.size() * 2, used_ + bytes));
    return buffer_.data() + used_;
}

void JsonWriter::separate() {
    // A value straight after its key takes no comma; key() has already written the one before the
    // member and cleared first_.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_)
        put(',');
    first_ = false;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    put('{');
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    put('}');
    // The closed object is itself an element of whatever encloses it, so the next sibling needs a
    // comma, even when the object was empty.
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    put('[');
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    put(']');
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    put('"');
    put(name);
    put("\":");
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(QStringView text) {
    separate();
    quoted(text);
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number) {
    separate();
    // The longest qint64, -9223372036854775808, fills exactly 20 characters, so to_chars cannot
    // run out of space.
    constexpr qsizetype MostDigits = 20;
    char* at = room(MostDigits);
    used_ += std::to_chars(at, at + MostDigits, number).ptr - at;
    return *this;
}

JsonWriter& JsonWriter::asciiValue(std::string_view text) {
    separate();
    put('"');
    put(text);
    put('"');
    return *this;
}

// UTF-16 to UTF-8 and the escapes in one pass. A surrogate without its
// other half has no UTF-8 form: it goes as \uXXXX, as Qt writes it.
void JsonWriter::quoted(QStringView text) {
    // The most one UTF-16 unit becomes: \uXXXX.
    constexpr qsizetype MostPerUnit = 6;
    // Reserving the worst case, 62 bytes for 10 units, lets the loop write through a bare pointer
    // without checks; used_ is set once at the end.
    char* out = room(text.size() * MostPerUnit + 2);
    *out++ = '"';
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at != end) {
        const char16_t c = *at++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *out++ = static_cast<char>(c);
                continue;
            }
            *out++ = '\\';
            if (const char escape = shortEscape(c)) {
                *out++ = escape;
                continue;
            }
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = Hex[c >> 4];
            *out++ = Hex[c & 0xf];
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xc0 | c >> 6);
            *out++ = static_cast<char>(0x80 | (c & 0x3f));
        } else if (c >= 0xd800 && c < 0xdc00 && at != end && *at >= 0xdc00 && *at < 0xe000) {
            // The pair d83d de00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600, written as f0 9f 98 80.
            const char32_t point = 0x10000 + ((char32_t(c) - 0xd800) << 10) + (*at++ - 0xdc00);
            *out++ = static_cast<char>(0xf0 | point >> 18);
            *out++ = static_cast<char>(0x80 | (point >> 12 & 0x3f));
            *out++ = static_cast<char>(0x80 | (point >> 6 & 0x3f));
            *out++ = static_cast<char>(0x80 | (point & 0x3f));
        } else if (c >= 0xd800 && c < 0xe000) {
            *out++ = '\\';
            *out++ = 'u';
            for (const int shift : {12, 8, 4, 0})
                *out++ = Hex[c >> shift & 0xf];
        } else {
            *out++ = static_cast<char>(0xe0 | c >> 12);
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3f));
            *out++ = static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    *out++ = '"';
    used_ = out - buffer_.data();
}

QByteArray JsonWriter::take() {
    // The buffer's size includes spare room past the cursor, which must be cut off before it is
    // handed over.
    buffer_.resize(used_);
    used_ = 0;
    first_ = true;
    afterKey_ = false;
    return std::exchange(buffer_, QByteArray());
}

} // namespace plimtok::server
