// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLine.h"

#include "GameTexts.h"

#include <charconv>

namespace plimtok {

namespace {

constexpr std::string_view NameMark = "Имя:";
constexpr std::string_view DateMark = " Дата:";
constexpr std::string_view ScoreMark = " не жулил! Счет:";
constexpr std::string_view LevelMark = " Сложность:";

// A decimal as std::to_string writes it, within Number's range: an optional
// minus, then digits with no leading zero; "0" but never "-0".
template <typename Number> std::optional<Number> writtenNumber(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits.front() == '0' && text.size() > 1))
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The number after the last `mark`, which must run to the end of `text`; the
// text keeps what came before the mark.
template <typename Number>
std::optional<Number> takeNumberAfter(std::string_view& text, std::string_view mark) {
    const std::size_t at = text.rfind(mark);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto number = writtenNumber<Number>(text.substr(at + mark.size()));
    if (number)
        text = text.substr(0, at);
    return number;
}

bool takeSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

} // namespace

std::string formatRatingLine(const RatingLineFields& fields) {
    std::string line;
    // The marks, the longer pass mark and the numbers fit in 80 bytes.
    line.reserve(fields.playerName.size() + fields.dateTime.size() + 80);
    line += NameMark;
    line += fields.playerName;
    line += DateMark;
    line += fields.dateTime;
    line += ' ';
    line += texts::passMark(fields.passed);
    line += ScoreMark;
    line += std::to_string(fields.score);
    line += LevelMark;
    line += std::to_string(static_cast<unsigned>(fields.level));
    return line;
}

std::optional<RatingLineFields> parseRatingLine(std::string_view line) {
    if (!line.starts_with(NameMark))
        return std::nullopt;
    line.remove_prefix(NameMark.size());
    RatingLineFields fields;

    const auto level = takeNumberAfter<std::uint8_t>(line, LevelMark);
    if (!level)
        return std::nullopt;
    fields.level = *level;
    const auto score = takeNumberAfter<std::int16_t>(line, ScoreMark);
    if (!score)
        return std::nullopt;
    fields.score = *score;

    // The two marks differ in their last letters, so at most one ends the text.
    if (takeSuffix(line, texts::passMark(true)))
        fields.passed = true;
    else if (!takeSuffix(line, texts::passMark(false)))
        return std::nullopt;
    if (!takeSuffix(line, " "))
        return std::nullopt;

    const std::size_t dateAt = line.rfind(DateMark);
    if (dateAt == std::string_view::npos || dateAt + DateMark.size() == line.size())
        return std::nullopt;
    fields.playerName = line.substr(0, dateAt);
    fields.dateTime = line.substr(dateAt + DateMark.size());
    return fields;
}

} // namespace plimtok
