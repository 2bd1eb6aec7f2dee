#include "RtfWriter.h"

#include "Cp1251.h"
#include "Utf8.h"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace plimtok {

namespace {

constexpr std::string_view Header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                                    "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
                                    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
constexpr std::string_view ParagraphEnd = "\\par\r\n";
constexpr std::string_view Footer = "}\r\n";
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
    // \uN takes a signed 16-bit number; '?' stands in for readers without
    // Unicode, as \uc1 says.
    void putUnicodeUnit(char32_t unit) {
        put('\\'), put('u');
        const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
        at_ = std::to_chars(at_, at_ + 6, value).ptr;
        put('?');
    }
    void putUnicode(char32_t cp) {
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            putUnicodeUnit(0xD800 + (cp >> 10));
            putUnicodeUnit(0xDC00 + (cp & 0x3FF));
        } else {
            putUnicodeUnit(cp);
        }
    }

  private:
    char* at_;
};

void PutAscii(Output& out, unsigned char c) {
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
            out.putUnicode(c); // other control characters
    }
}

void PutParagraph(Output& out, std::string_view text, const Cp1251Bytes& cp1251) {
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
        if (const unsigned char byte = cp1251[cp])
            out.put(cp1251.escape(byte));
        else
            out.putUnicode(cp);
    }
    out.put(ParagraphEnd);
}

} // namespace

std::string WriteRtfDocument(const std::vector<std::string>& paragraphs) {
    std::size_t bound = Header.size() + Footer.size();
    for (const std::string& paragraph : paragraphs)
        bound += paragraph.size() * MaxGrowth + ParagraphEnd.size();

    const Cp1251Bytes& cp1251 = Cp1251Table();
    // Written into raw memory, then copied once: zeroing the worst case
    // first would cost more than the copy.
    const auto buffer = std::make_unique_for_overwrite<char[]>(bound);
    Output out(buffer.get());
    out.put(Header);
    for (const std::string& paragraph : paragraphs)
        PutParagraph(out, paragraph, cp1251);
    out.put(Footer);
    return std::string(buffer.get(), out.end());
}

std::string WriteRtfParagraph(std::string_view paragraph) {
    std::string written(paragraph.size() * MaxGrowth + ParagraphEnd.size(), '\0');
    Output out(written.data());
    PutParagraph(out, paragraph, Cp1251Table());
    written.resize(static_cast<std::size_t>(out.end() - written.data()));
    return written;
}

} // namespace plimtok
