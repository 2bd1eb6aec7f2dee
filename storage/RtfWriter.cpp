// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfWriter.h"

#include "Cp1251.h"
#include "Utf8.h"

#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace plimtok {

namespace {

// Each paragraph names its own state (see RtfParagraphStyle); the header
// only sets up the font table it names.
constexpr std::string_view Header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                                    "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
                                    "\\viewkind4\\uc1\r\n";
constexpr RtfParagraphStyle OurStyle{0, true};
constexpr std::string_view ParagraphEnd = "\\par\r\n";
constexpr std::string_view Footer = "}\r\n";
// "\pard\plain\f-2147483648\uc1 ": paragraph and character formatting back
// to their defaults (which also leaves any table), the font, one fallback
// character after each Unicode escape.
constexpr std::size_t MaxPrefix = 32;
constexpr char HexDigits[] = "0123456789abcdef";

// The most one input byte can grow to: a control character becomes
// "\u31?", a four-byte character two "\u-12345?".
constexpr std::size_t MaxGrowth = 6;

// Windows-1251 byte of each character of the Basic Multilingual Plane, 0 for
// none, and the "\'hh" escape of each byte; built once from the code page.
class Cp1251Bytes {
  public:
    Cp1251Bytes() {
        // Filled from the page's 128 upper bytes; where two bytes stand for
        // one character, the lower byte is the one written.
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            const char asChar = static_cast<char>(byte);
            const std::string utf8 = DecodeCp1251(std::string_view(&asChar, 1));
            std::size_t pos = 0;
            const char32_t cp = NextCodePoint(utf8, pos);
            if (cp != ReplacementChar && cp < table_.size() && table_[cp] == 0)
                table_[cp] = static_cast<unsigned char>(byte);
        }
        for (std::size_t byte = 0; byte < escapes_.size(); ++byte)
            escapes_[byte] = {'\\', '\'', HexDigits[byte >> 4], HexDigits[byte & 0xF]};
    }
    unsigned char operator[](char32_t cp) const { return cp < table_.size() ? table_[cp] : 0; }
    const std::array<char, 4>& escape(unsigned char byte) const { return escapes_[byte]; }

  private:
    std::array<unsigned char, 0x10000> table_{};
    std::array<std::array<char, 4>, 256> escapes_{};
};

const Cp1251Bytes& Cp1251Table() {
    static const auto table = std::make_unique<Cp1251Bytes>();
    return *table;
}

// Writes into a buffer sized beforehand for the worst case.
class Output {
  public:
    explicit Output(char* at) : at_(at) {}
    char* end() const { return at_; }

    void put(char c) { *at_++ = c; }
    void put(std::string_view text) {
        for (char c : text)
            *at_++ = c;
    }
    void put(const std::array<char, 4>& four) {
        std::memcpy(at_, four.data(), four.size());
        at_ += four.size();
    }

  private:
    char* at_;
};

// Counts what an Output would write, writing nothing.
class SizeCount {
  public:
    std::size_t size() const { return size_; }

    void put(char) { ++size_; }
    void put(std::string_view text) { size_ += text.size(); }
    void put(const std::array<char, 4>&) { size_ += 4; }

  private:
    std::size_t size_ = 0;
};

// \uN takes a signed 16-bit number; '?' stands in for readers without
// Unicode, as \uc1 says.
template <typename Out> void PutUnicodeUnit(Out& out, char32_t unit) {
    char text[10] = {'\\', 'u'};
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    char* end = std::to_chars(text + 2, text + 9, value).ptr;
    *end++ = '?';
    out.put(std::string_view(text, static_cast<std::size_t>(end - text)));
}

template <typename Out> void PutUnicode(Out& out, char32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        PutUnicodeUnit(out, 0xD800 + (cp >> 10));
        PutUnicodeUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
        PutUnicodeUnit(out, cp);
    }
}

template <typename Out> void PutAscii(Out& out, unsigned char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        out.put('\\'), out.put(static_cast<char>(c));
        break;
    case '\t':
        out.put("\\tab ");
        break;
    case '\n':
        out.put("\\line ");
        break;
    default:
        if (c >= 0x20 && c < 0x7F)
            out.put(static_cast<char>(c));
        else
            PutUnicode(out, c); // other control characters
    }
}

template <typename Out> void PutPrefix(Out& out, const RtfParagraphStyle& style) {
    out.put("\\pard\\plain");
    if (style.font >= 0) {
        char number[16] = {'\\', 'f'};
        char* end = std::to_chars(number + 2, number + sizeof number, style.font).ptr;
        out.put(std::string_view(number, static_cast<std::size_t>(end - number)));
    }
    out.put("\\uc1 ");
}

template <typename Out>
void PutParagraph(Out& out, std::string_view text, const RtfParagraphStyle& style,
                  const Cp1251Bytes& cp1251) {
    PutPrefix(out, style);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            PutAscii(out, c);
            ++pos;
            continue;
        }
        char32_t cp;
        // Two-byte sequences (Cyrillic among them) decoded here; the rest,
        // and anything malformed, by the general decoder.
        if (c >= 0xC2 && c <= 0xDF && pos + 1 < text.size() &&
            (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            cp = (static_cast<char32_t>(c & 0x1F) << 6) |
                 (static_cast<unsigned char>(text[pos + 1]) & 0x3F);
            pos += 2;
        } else {
            cp = NextCodePoint(text, pos);
        }
        const unsigned char byte = style.cp1251Text ? cp1251[cp] : 0;
        if (byte != 0)
            out.put(cp1251.escape(byte));
        else
            PutUnicode(out, cp);
    }
    out.put(ParagraphEnd);
}

std::size_t ParagraphBound(std::string_view paragraph) {
    return MaxPrefix + paragraph.size() * MaxGrowth + ParagraphEnd.size();
}

} // namespace

std::string WriteRtfDocument(const std::vector<std::string>& paragraphs) {
    std::size_t bound = Header.size() + Footer.size();
    for (const std::string& paragraph : paragraphs)
        bound += ParagraphBound(paragraph);

    const Cp1251Bytes& cp1251 = Cp1251Table();
    // Written into raw memory, then copied once: zeroing the worst case
    // first would cost more than the copy.
    const auto buffer = std::make_unique_for_overwrite<char[]>(bound);
    Output out(buffer.get());
    out.put(Header);
    for (const std::string& paragraph : paragraphs)
        PutParagraph(out, paragraph, OurStyle, cp1251);
    out.put(Footer);
    return std::string(buffer.get(), out.end());
}

std::size_t RtfDocumentSize(const std::vector<std::string>& paragraphs) {
    const Cp1251Bytes& cp1251 = Cp1251Table();
    SizeCount count;
    count.put(Header);
    for (const std::string& paragraph : paragraphs)
        PutParagraph(count, paragraph, OurStyle, cp1251);
    count.put(Footer);
    return count.size();
}

void WriteRtfDocumentTo(const std::vector<std::string>& paragraphs,
                        const std::function<void(std::string_view)>& sink) {
    constexpr std::size_t ChunkSize = std::size_t{256} * 1024;
    const Cp1251Bytes& cp1251 = Cp1251Table();
    const auto chunk = std::make_unique_for_overwrite<char[]>(ChunkSize);
    Output out(chunk.get());
    const auto flush = [&] {
        sink(std::string_view(chunk.get(), static_cast<std::size_t>(out.end() - chunk.get())));
        out = Output(chunk.get());
    };
    out.put(Header);
    for (const std::string& paragraph : paragraphs) {
        const std::size_t bound = ParagraphBound(paragraph);
        if (bound > ChunkSize - static_cast<std::size_t>(out.end() - chunk.get()))
            flush();
        if (bound <= ChunkSize) {
            PutParagraph(out, paragraph, OurStyle, cp1251);
            continue;
        }
        // A paragraph too long for a chunk, in memory of its own; pages of it
        // never written are never taken.
        const auto own = std::make_unique_for_overwrite<char[]>(bound);
        Output longOut(own.get());
        PutParagraph(longOut, paragraph, OurStyle, cp1251);
        sink(std::string_view(own.get(), static_cast<std::size_t>(longOut.end() - own.get())));
    }
    if (Footer.size() > ChunkSize - static_cast<std::size_t>(out.end() - chunk.get()))
        flush();
    out.put(Footer);
    flush();
}

std::string WriteRtfParagraph(std::string_view paragraph, const RtfParagraphStyle& style) {
    std::string written(ParagraphBound(paragraph), '\0');
    Output out(written.data());
    PutParagraph(out, paragraph, style, Cp1251Table());
    written.resize(static_cast<std::size_t>(out.end() - written.data()));
    return written;
}

} // namespace plimtok
