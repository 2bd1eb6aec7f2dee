// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelEntry.h"

#include "PlatformError.h"

#include <charconv>
#include <cmath>

namespace plimtok {

namespace {

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t';
}
bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

[[noreturn]] void rejectText(const std::string& text) {
    throw PlatformError("'" + text + "' is not a valid floating point value");
}

// Checks the grammar and returns the number spelled with a '.' separator,
// ready for the C conversion, which on its own would also take hexadecimal,
// "inf", "nan" and other forms the level entry must refuse.
std::string normalisedNumber(const std::string& text, char decimalSeparator) {
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && isBlank(text[pos]))
        ++pos;
    while (end > pos && isBlank(text[end - 1]))
        --end;

    std::string number;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            number += '-';
        ++pos;
    }
    std::size_t digits = 0;
    while (pos < end && isDigit(text[pos])) {
        number += text[pos++];
        ++digits;
    }
    if (pos < end && text[pos] == decimalSeparator) {
        number += '.';
        ++pos;
        while (pos < end && isDigit(text[pos])) {
            number += text[pos++];
            ++digits;
        }
    }
    if (digits == 0)
        rejectText(text);
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        number += 'e';
        ++pos;
        if (pos < end && (text[pos] == '+' || text[pos] == '-'))
            number += text[pos++];
        std::size_t exponentDigits = 0;
        while (pos < end && isDigit(text[pos])) {
            number += text[pos++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            rejectText(text);
    }
    if (pos != end)
        rejectText(text);
    return number;
}

} // namespace

std::uint8_t LevelFromText(const std::string& text, char decimalSeparator) {
    const std::string number = normalisedNumber(text, decimalSeparator);
    // Extended precision holds every whole number of 64 bits exactly, so a
    // large entry keeps its true low 8 bits; a double would round them away.
    long double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large to represent is far beyond 64 bits; too small is zero.
        return 0;
    }
    const long double truncated = std::trunc(value);
    constexpr long double TwoTo63 = 9223372036854775808.0L;
    if (!(truncated >= -TwoTo63 && truncated < TwoTo63))
        return 0;
    const auto whole = static_cast<std::int64_t>(truncated);
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(whole) & 0xffu);
}

} // namespace plimtok
