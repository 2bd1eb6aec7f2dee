// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfReader.h"

#include "CodePage.h"
#include "PlainTextReader.h"
#include "RatingLimits.h"
#include "RtfFontTable.h"
#include "RtfKeywords.h"
#include "RtfParagraphs.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace plimtok {

namespace {

constexpr std::size_t MaxSavedGroups = 1000;
constexpr std::size_t MaxKeywordLength = 32;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[c] = static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1);
    }
    return values;
}();

int hexValue(char c) {
    return HexValues[static_cast<unsigned char>(c)];
}

// Plain bytes of text: everything but the syntax characters and the
// control characters (line breaks in the source mean nothing).
bool isPlainText(char c) {
    return c != '\\' && c != '{' && c != '}' && static_cast<unsigned char>(c) >= 0x20;
}

class RtfParser {
  public:
    RtfParser(std::string_view input, const RatingLimits& limits, RtfParagraphs::Sink sink = {})
        : in_(input), limits_(limits), paragraphs_(limits.lines, std::move(sink)) {}

    RtfDocument parse();

  private:
    struct Group {
        const CodePage* page;
        int font = -1; // -1: the document's default font
        std::int32_t unicodeSkip = 1;
    };

    void step();
    void readAfterTheDocument();
    void readPlainLines(std::string_view lines);
    void readMarkupLine(std::size_t from, std::size_t to);
    std::optional<RtfParagraphPlace> placeForAnotherParagraph() const;
    void openGroup();
    void closeGroup();
    void controlWord();
    void controlSymbol();
    void keyword(const RtfKeyword& keyword, bool hasParameter, std::int32_t parameter);
    void fontTableKeyword(const RtfKeyword& keyword, std::int32_t parameter);
    bool singleByteTextRun();
    bool unicodeEscapeRun();
    void plainTextRun();
    void textByte(unsigned char byte);
    void unicodeUnit(std::int32_t parameter);
    void selectPage();
    void skipBinary(std::int32_t length);

    // Whether a paragraph placed just before the brace that closes the
    // document would read back as itself: nothing skipped or waiting, and the
    // last paragraph already ended. The paragraph sets its own font, code
    // page and fallback count (see RtfParagraphStyle).
    bool readyForAnotherParagraph() const {
        return skipDepth_ == 0 && fontTableDepth_ == 0 && fallbackLeft_ == 0 &&
               paragraphs_.settled() && paragraphs_.currentIsEmpty();
    }

    bool inSkippedGroup() const { return skipDepth_ != 0; }
    bool inFontTable() const { return fontTableDepth_ != 0; }
    bool takesText() const { return !inSkippedGroup() && !inFontTable(); }
    // Text that goes straight into the paragraph, byte by byte.
    bool plainSingleByteText() const {
        return skipDepth_ == 0 && fontTableDepth_ == 0 && fallbackLeft_ == 0 &&
               paragraphs_.settled() && state_.page->isSingleByte();
    }
    // Text that goes straight into the paragraph as Unicode escapes.
    bool plainUnicodeText() const {
        return skipDepth_ == 0 && fontTableDepth_ == 0 && fallbackLeft_ == 0 &&
               paragraphs_.settled() && state_.unicodeSkip <= 1;
    }
    // The next character stands in for a \uN before it and is dropped.
    bool consumeFallback() {
        if (fallbackLeft_ == 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    RatingLimits limits_;

    Group state_{&CodePage::forNumber(RtfFontTable::DefaultDocumentPage)};
    std::vector<Group> saved_;
    std::size_t depth_ = 0;
    std::size_t skipDepth_ = 0;      // depth of the outermost skipped group
    std::size_t fontTableDepth_ = 0; // depth of the font table while inside it
    bool documentClosed_ = false;
    bool afterDocument_ = false; // reading what follows the closing brace
    std::optional<RtfParagraphPlace> paragraphPlace_;

    RtfFontTable fonts_;

    std::int64_t fallbackLeft_ = 0;
    RtfParagraphs paragraphs_;
};

RtfDocument RtfParser::parse() {
    while (pos_ < in_.size() && !documentClosed_)
        step();
    if (documentClosed_) {
        paragraphs_.endOpenParagraph();
        readAfterTheDocument();
    } else {
        paragraphPlace_.reset(); // cut off: only a full rewrite mends it
    }
    return {paragraphs_.finish(), paragraphPlace_};
}

void RtfParser::step() {
    switch (in_[pos_]) {
    case '{':
        ++pos_;
        openGroup();
        break;
    case '}':
        if (depth_ == 1 && !afterDocument_)
            paragraphPlace_ = placeForAnotherParagraph();
        ++pos_;
        closeGroup();
        break;
    case '\\':
        if (pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'' && plainSingleByteText() &&
            singleByteTextRun())
            break;
        if (pos_ + 1 < in_.size() && in_[pos_ + 1] == 'u' && plainUnicodeText() &&
            unicodeEscapeRun())
            break;
        ++pos_;
        controlWord();
        break;
    case '\t':
        ++pos_;
        if (takesText() && !consumeFallback())
            paragraphs_.addCharacter('\t');
        break;
    default:
        if (isPlainText(in_[pos_])) {
            if (!plainSingleByteText() || !singleByteTextRun())
                plainTextRun();
        } else
            ++pos_; // line breaks and other control bytes of the source
        break;
    }
}

std::optional<RtfParagraphPlace> RtfParser::placeForAnotherParagraph() const {
    if (!readyForAnotherParagraph())
        return std::nullopt;
    const std::optional<int> font = fonts_.textFont();
    if (!font)
        return std::nullopt; // symbol fonts only: rewritten with a font of our own
    constexpr int Cyrillic = 1251;
    const bool cp1251 =
        *font >= 0 && fonts_.pageFor(*font) == Cyrillic && fonts_.documentPage() == Cyrillic;
    return RtfParagraphPlace{pos_, {*font, cp1251}};
}

// What follows the brace that closes the document: lines another program
// appended. A line that begins as markup is read as rich text, each on its
// own; runs of other lines are plain text lines.
void RtfParser::readAfterTheDocument() {
    constexpr std::string_view Blanks(" \t\r\n\0", 5);
    const std::string_view rest = in_.substr(pos_);
    if (rest.find_first_not_of(Blanks) == std::string_view::npos)
        return;
    // A paragraph inserted before the brace would come before these.
    paragraphPlace_.reset();
    afterDocument_ = true;

    const std::size_t base = pos_;
    std::size_t plainStart = std::string_view::npos;
    std::size_t at = 0;
    while (at < rest.size()) {
        const std::size_t text = rest.find_first_not_of(Blanks, at);
        if (text == std::string_view::npos)
            break;
        const std::size_t lineEnd = std::min(rest.find_first_of("\r\n", text), rest.size());
        if (rest[text] == '\\' || rest[text] == '{' || rest[text] == '}') {
            if (plainStart != std::string_view::npos) {
                const std::size_t plainEnd = rest.find_last_not_of(Blanks, text - 1) + 1;
                readPlainLines(rest.substr(plainStart, plainEnd - plainStart));
            }
            plainStart = std::string_view::npos;
            readMarkupLine(base + text, base + lineEnd);
        } else if (plainStart == std::string_view::npos) {
            plainStart = text;
        }
        at = lineEnd;
    }
    if (plainStart != std::string_view::npos)
        readPlainLines(rest.substr(plainStart));
}

void RtfParser::readPlainLines(std::string_view lines) {
    for (std::string& line : readPlainTextLines(lines, limits_.lines))
        paragraphs_.addParagraph(std::move(line));
}

// One line of markup, read from a fresh start as if it were still inside the
// document, with its fonts and code page; what it leaves open ends with it.
void RtfParser::readMarkupLine(std::size_t from, std::size_t to) {
    const std::string_view whole = in_;
    in_ = whole.substr(0, to);
    pos_ = from;
    depth_ = 0;
    saved_.clear();
    skipDepth_ = 0;
    fontTableDepth_ = 0;
    fallbackLeft_ = 0;
    state_ = Group{&CodePage::forNumber(fonts_.pageFor(-1))};
    while (pos_ < in_.size())
        step();
    paragraphs_.endOpenParagraph();
    in_ = whole;
    pos_ = to;
}

void RtfParser::openGroup() {
    fallbackLeft_ = 0;
    ++depth_;
    if (depth_ <= MaxSavedGroups)
        saved_.push_back(state_);
}

void RtfParser::closeGroup() {
    fallbackLeft_ = 0;
    if (depth_ == 0)
        return; // a stray brace before the document opened
    if (skipDepth_ == depth_)
        skipDepth_ = 0;
    const bool leavesFontTable = fontTableDepth_ == depth_;
    if (leavesFontTable)
        fontTableDepth_ = 0;
    if (depth_ <= MaxSavedGroups) {
        state_ = saved_.back();
        saved_.pop_back();
    }
    --depth_;
    if (leavesFontTable)
        selectPage(); // the default font's charset is known only now
    if (depth_ == 0)
        documentClosed_ = true;
}

void RtfParser::controlWord() {
    if (pos_ >= in_.size())
        return;
    if (!isLetter(in_[pos_])) {
        controlSymbol();
        return;
    }
    const std::size_t nameStart = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]))
        ++pos_;
    const std::string_view name = in_.substr(nameStart, pos_ - nameStart);

    bool hasParameter = false;
    bool negative = false;
    std::int64_t value = 0;
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    while (pos_ < in_.size() && isDigit(in_[pos_])) {
        hasParameter = true;
        if (value <= std::numeric_limits<std::int32_t>::max())
            value = value * 10 + (in_[pos_] - '0');
        ++pos_;
    }
    value = std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
    const auto parameter = static_cast<std::int32_t>(negative ? -value : value);
    if (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_; // the space that ends a control word belongs to it

    const RtfKeyword* found = name.size() <= MaxKeywordLength ? findRtfKeyword(name) : nullptr;
    if (found && found->action == RtfAction::Binary) {
        if (takesText())
            consumeFallback();
        skipBinary(hasParameter ? parameter : 0);
        return;
    }
    if (inSkippedGroup())
        return;
    if (inFontTable()) {
        if (found)
            fontTableKeyword(*found, parameter);
        return;
    }
    if (consumeFallback())
        return;
    if (found)
        keyword(*found, hasParameter, parameter);
}

void RtfParser::controlSymbol() {
    const char symbol = in_[pos_++];
    if (symbol == '*') {
        // "{\*\dest ...}": a destination a reader may pass over, which holds
        // nothing of the document's own text.
        if (depth_ > 0 && !inSkippedGroup())
            skipDepth_ = depth_;
        return;
    }
    if (symbol == '\'') {
        const int high = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
        const int low = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
        if (high < 0 || low < 0)
            return; // a broken escape: drop it and read on
        pos_ += 2;
        if (takesText())
            textByte(static_cast<unsigned char>(high * 16 + low));
        return;
    }
    if (!takesText() || consumeFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textByte(static_cast<unsigned char>(symbol));
        break;
    case '~':
        paragraphs_.addCharacter(0x00A0); // non-breaking space
        break;
    case '_':
        paragraphs_.addCharacter(0x2011); // non-breaking hyphen
        break;
    case '\r':
    case '\n':
        paragraphs_.endParagraph(); // a backslash before a line break is \par
        break;
    default:
        break; // \- optional hyphen, \| and \: formula and index marks
    }
}

void RtfParser::keyword(const RtfKeyword& keyword, bool hasParameter, std::int32_t parameter) {
    switch (keyword.action) {
    case RtfAction::EndParagraph:
        paragraphs_.endParagraph();
        break;
    case RtfAction::Character:
        paragraphs_.addCharacter(keyword.value);
        break;
    case RtfAction::Unicode:
        if (hasParameter) {
            unicodeUnit(parameter);
            fallbackLeft_ = state_.unicodeSkip;
        }
        break;
    case RtfAction::UnicodeSkip:
        state_.unicodeSkip = std::max<std::int32_t>(parameter, 0);
        break;
    case RtfAction::Font:
        state_.font = parameter;
        selectPage();
        break;
    case RtfAction::DocumentPage:
        fonts_.setDocumentPage(static_cast<int>(keyword.value));
        selectPage();
        break;
    case RtfAction::DocumentPageN:
        fonts_.setDocumentPage(parameter);
        selectPage();
        break;
    case RtfAction::DefaultFont:
        fonts_.setDefaultFont(parameter);
        selectPage();
        break;
    case RtfAction::Plain:
        state_.font = -1;
        selectPage();
        break;
    case RtfAction::FontTable:
        if (depth_ > 0)
            fontTableDepth_ = depth_;
        break;
    case RtfAction::SkipDestination:
        if (depth_ > 0)
            skipDepth_ = depth_;
        break;
    case RtfAction::FontCharset:
    case RtfAction::FontCodePage:
    case RtfAction::Binary:
        break;
    }
}

void RtfParser::fontTableKeyword(const RtfKeyword& keyword, std::int32_t parameter) {
    switch (keyword.action) {
    case RtfAction::Font:
        fonts_.beginFont(parameter);
        break;
    case RtfAction::FontCharset:
        fonts_.setCharset(parameter);
        break;
    case RtfAction::FontCodePage:
        fonts_.setCodePage(parameter);
        break;
    case RtfAction::SkipDestination:
        skipDepth_ = depth_; // \falt, \panose, \fname...
        break;
    default:
        break;
    }
}

// Plain bytes and "\'hh" escapes in a single-byte page with nothing pending:
// the bulk of any document, decoded here without the general paths. Stops at
// the first other thing; false when it took nothing.
bool RtfParser::singleByteTextRun() {
    constexpr std::size_t Chunk = 4096;
    char decoded[3 * Chunk + 4]; // up to 3 bytes a byte, written 4 at a time
    const CodePage& page = *state_.page;
    // Local pointers: the decoded bytes are written through a char pointer,
    // which the compiler must assume could change pos_ and in_ themselves.
    const char* const begin = in_.data();
    const char* const end = begin + in_.size();
    const char* at = begin + pos_;
    const char* const start = at;
    for (;;) {
        std::size_t produced = 0;
        const char* const chunkEnd = at + std::min<std::size_t>(end - at, Chunk);
        bool stopped = false;
        while (at < chunkEnd) {
            const char c = *at;
            unsigned char byte = static_cast<unsigned char>(c);
            if (c == '\\') {
                const bool hexEscape = end - at >= 4 && at[1] == '\'';
                const int high = hexEscape ? hexValue(at[2]) : -1;
                const int low = hexEscape ? hexValue(at[3]) : -1;
                if (high < 0 || low < 0) {
                    stopped = true;
                    break;
                }
                byte = static_cast<unsigned char>(high * 16 + low);
                at += 4;
            } else if (isPlainText(c)) {
                ++at;
            } else {
                stopped = true;
                break;
            }
            produced += page.copyUtf8(byte, decoded + produced);
        }
        paragraphs_.current().append(decoded, produced);
        if (stopped || at >= end) {
            pos_ = static_cast<std::size_t>(at - begin);
            return at != start;
        }
    }
}

// "\uN" and the one fallback character after it (a "\'hh" escape or a plain
// byte), again and again: how word processors write every letter beyond
// ASCII, decoded here without the general paths. Stops before anything else,
// and before a surrogate half, which the general path pairs up; false when
// it took nothing.
bool RtfParser::unicodeEscapeRun() {
    const std::size_t start = pos_;
    std::string& paragraph = paragraphs_.current();
    const bool fallback = state_.unicodeSkip == 1;
    for (;;) {
        std::size_t at = pos_;
        if (at + 2 >= in_.size() || in_[at] != '\\' || in_[at + 1] != 'u')
            break;
        at += 2;
        const bool negative = in_[at] == '-';
        if (negative)
            ++at;
        const std::size_t digits = at;
        std::int32_t value = 0;
        while (at < in_.size() && isDigit(in_[at]) && at - digits < 6)
            value = value * 10 + (in_[at++] - '0');
        if (at == digits || (at < in_.size() && (isDigit(in_[at]) || isLetter(in_[at]))))
            break; // not \uN, or a number too long for this path
        if (at < in_.size() && in_[at] == ' ')
            ++at;
        if (negative)
            value = -value;
        char32_t unit = ReplacementChar;
        if (value >= -0x8000 && value <= 0xFFFF)
            unit = static_cast<char32_t>(value < 0 ? value + 0x10000 : value);
        if (unit >= 0xD800 && unit <= 0xDFFF)
            break;
        if (fallback) {
            if (at + 3 < in_.size() && in_[at] == '\\' && in_[at + 1] == '\'' &&
                hexValue(in_[at + 2]) >= 0 && hexValue(in_[at + 3]) >= 0)
                at += 4;
            else if (at < in_.size() && isPlainText(in_[at]))
                ++at;
            else
                break; // the fallback is something else: the general path
        }
        appendUtf8(paragraph, unit);
        pos_ = at;
    }
    return pos_ != start;
}

void RtfParser::plainTextRun() {
    std::size_t end = pos_;
    while (end < in_.size() && isPlainText(in_[end]))
        ++end;
    if (!takesText()) {
        pos_ = end;
        return;
    }
    while (pos_ < end && consumeFallback())
        ++pos_;
    if (pos_ == end)
        return;
    paragraphs_.addBytes(*state_.page, in_.substr(pos_, end - pos_));
    pos_ = end;
}

void RtfParser::textByte(unsigned char byte) {
    if (!consumeFallback())
        paragraphs_.addByte(*state_.page, byte);
}

void RtfParser::unicodeUnit(std::int32_t parameter) {
    // \uN is a signed 16-bit number: \u-3913 is U+F0B7.
    char32_t unit = ReplacementChar;
    if (parameter >= -0x8000 && parameter <= 0xFFFF)
        unit = static_cast<char32_t>(parameter < 0 ? parameter + 0x10000 : parameter);
    paragraphs_.addUnicodeUnit(unit);
}

void RtfParser::selectPage() {
    const int page = fonts_.pageFor(state_.font);
    if (state_.page->number() != page)
        state_.page = &CodePage::forNumber(page);
}

void RtfParser::skipBinary(std::int32_t length) {
    if (length > 0)
        pos_ += std::min<std::size_t>(static_cast<std::size_t>(length), in_.size() - pos_);
}

} // namespace

bool beginsAsRtf(std::string_view bytes) {
    constexpr std::string_view Opening = "{\\rtf";
    return bytes.starts_with(Opening) &&
           (bytes.size() == Opening.size() || !isLetter(bytes[Opening.size()]));
}

RtfDocument readRtfDocument(std::string_view rtf, const RatingLimits& limits) {
    return RtfParser(rtf, limits).parse();
}

std::optional<RtfParagraphPlace> forEachRtfParagraph(std::string_view rtf,
                                                     const std::function<void(std::string&&)>& sink,
                                                     const RatingLimits& limits) {
    return RtfParser(rtf, limits, sink).parse().paragraphPlace;
}

} // namespace plimtok
