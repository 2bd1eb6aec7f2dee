// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultLine.h"

#include <charconv>

namespace plimtok {

namespace {

// Splits a rating line into its fields by cutting known marks off its end: level, score, pass
// mark, then date, with the name as what remains. Each step shortens the line, so a later search
// can't see text already taken, and a step that fails rejects the whole line. Nothing is copied,
// so the fields live only as long as the text behind the line.
constexpr std::string_view NameMark = "Имя:";
constexpr std::string_view DateMark = " Дата:";
constexpr std::string_view PassedMark = " Прошел!";
constexpr std::string_view FailedMark = " не прошел,";
constexpr std::string_view ScoreMark = " не жулил! Счет:";
constexpr std::string_view LevelMark = " Сложность:";

// A whole decimal number and nothing else: std::from_chars takes no '+',
// no blanks and no leading zeros' ambiguity beyond what the game writes.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    // Parsing stops at the first character that doesn't fit, so the end is checked as well as the
    // error: "12a" stops before "a" and is refused, and 40000 is out of range for a 16-bit score.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ResultLine> parseResultLine(std::string_view line) {
    if (!line.starts_with(NameMark))
        return std::nullopt;
    ResultLine result;

    const std::size_t levelAt = line.rfind(LevelMark);
    if (levelAt == std::string_view::npos)
        return std::nullopt;
    // Read wider than the field, so 256 parses and is refused below rather than cut to 0 by the
    // cast.
    const auto level = wholeNumber<unsigned>(line.substr(levelAt + LevelMark.size()));
    if (!level || *level > 255)
        return std::nullopt;
    result.level = static_cast<std::uint8_t>(*level);
    line = line.substr(0, levelAt);

    const std::size_t scoreAt = line.rfind(ScoreMark);
    if (scoreAt == std::string_view::npos)
        return std::nullopt;
    std::string_view scoreText = line.substr(scoreAt + ScoreMark.size());
    // Scores may be negative. A minus sign hides a leading zero from wholeNumber, so "-07" gets
    // through it and is refused below.
    const auto score = wholeNumber<std::int16_t>(scoreText);
    // "-0" is not something the game writes.
    if (!score || scoreText == "-0" || scoreText.starts_with("-0"))
        return std::nullopt;
    result.score = *score;
    line = line.substr(0, scoreAt);

    if (line.ends_with(PassedMark)) {
        result.passed = true;
        line.remove_suffix(PassedMark.size());
    } else if (line.ends_with(FailedMark)) {
        line.remove_suffix(FailedMark.size());
    } else {
        return std::nullopt;
    }

    const std::size_t dateAt = line.rfind(DateMark);
    // The name is at least empty: the mark may follow "Имя:" directly.
    if (dateAt == std::string_view::npos || dateAt < NameMark.size())
        return std::nullopt;
    result.dateText = line.substr(dateAt + DateMark.size());
    if (result.dateText.empty())
        return std::nullopt;
    result.name = line.substr(NameMark.size(), dateAt - NameMark.size());
    return result;
}

} // namespace plimtok
