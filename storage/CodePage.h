// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace plimtok {

// A Windows code page as glibc's iconv knows it. Single-byte pages are read
// out of iconv once into a table, so decoding them costs one lookup a byte;
// multi-byte pages (932, 936, 949, 950, UTF-8) go through iconv each time.
class CodePage {
  public:
    // Shared, built on first use. A page iconv does not know is read as 1252,
    // the page rich text assumes when it names none.
    static const CodePage& ForNumber(int number);

    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return number_; }
    bool isSingleByte() const { return singleByte_; }

    // Appends the UTF-8 text of bytes in this page; a byte the page leaves
    // undefined, or a cut-off multi-byte sequence, becomes U+FFFD.
    void decode(std::string_view bytes, std::string& out) const;

    // Single-byte pages only: one byte as UTF-8.
    std::string_view utf8For(unsigned char byte) const {
        const Utf8Char& c = table_[byte];
        return {c.bytes.data(), c.length};
    }
    // Single-byte pages only: writes the UTF-8 of one byte as four bytes at
    // `out` (room for four is needed) and returns how many of them count.
    std::size_t copyUtf8(unsigned char byte, char* out) const {
        const Utf8Char& c = table_[byte];
        std::memcpy(out, c.bytes.data(), 4);
        return c.length;
    }

  private:
    struct Utf8Char {
        std::array<char, 4> bytes{};
        std::uint8_t length = 0;
    };

    CodePage(int number, void* converter);
    void buildTable();

    int number_;
    void* converter_; // iconv_t
    bool singleByte_ = false;
    std::array<Utf8Char, 256> table_{};
    mutable std::mutex converterMutex_; // iconv_t keeps state
};

} // namespace plimtok
