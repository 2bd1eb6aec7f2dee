// SPDX-License-Identifier: GPL-3.0-or-later
// Any text typed into the level entry, under either decimal separator. The
// conversion must never crash, must accept exactly the texts of its grammar
// (checked against a regular expression written apart from it), must refuse
// the others with the exact error text, must not care which separator the
// locale uses, and must give the right level for every plain whole number.
//
// Input: the first byte is the separator (',' for a comma, anything else
// for a point), the rest is the text.

#include "LevelEntry.h"
#include "PlatformError.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace {

// Blanks, a sign, digits with at most one separator (at least one digit),
// an exponent, blanks.
bool fitsTheGrammar(const std::string& text, char separator) {
    static const std::regex WithPoint(
        R"([ \t]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)");
    static const std::regex WithComma(
        R"([ \t]*[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)");
    return std::regex_match(text, separator == '.' ? WithPoint : WithComma);
}

// The level of a plain whole number of up to 18 digits, worked out directly.
std::optional<std::uint8_t> plainWholeNumberLevel(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    std::string number = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    const bool negative = number[0] == '-';
    if (number[0] == '-' || number[0] == '+')
        number.erase(0, 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    number.erase(0, std::min(number.find_first_not_of('0'), number.size()));
    if (number.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char digit : number)
        value = value * 10 + (digit - '0');
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(negative ? -value : value) & 0xffu);
}

// The level, or nullopt when the text is refused with the exact message.
std::optional<std::uint8_t> convert(const std::string& text, char separator) {
    try {
        return plimtok::levelFromText(text, separator);
    } catch (const plimtok::PlatformError& error) {
        // what() is a C string: a typed NUL ends the message there.
        const std::string expected = "'" + text + "' is not a valid floating point value";
        if (error.what() != expected.substr(0, expected.find('\0')))
            __builtin_trap();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = data[0] == ',' ? ',' : '.';
    const char other = separator == '.' ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::uint8_t> level = convert(text, separator);
    if (level.has_value() != fitsTheGrammar(text, separator))
        __builtin_trap();

    // The same text written for the other separator reads the same.
    std::string swapped = text;
    for (char& ch : swapped)
        ch = ch == separator ? other : ch == other ? separator : ch;
    if (convert(swapped, other) != level)
        __builtin_trap();

    if (const auto expected = plainWholeNumberLevel(text); expected && level != expected)
        __builtin_trap();
    return 0;
}
