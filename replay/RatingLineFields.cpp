// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLineFields.h"

#include "GameTexts.h"

#include <charconv>

namespace plimtok {

namespace {

// Takes a rating line apart from its end and accepts it only when every piece is found. The
// helpers shorten the caller's view only when they succeed, so after each success the view ends
// where the next piece to the left should end. The calls must therefore run in the reverse of the
// written order: level, score, the fixed phrase, the pass mark, then the date and time, with the
// name as what remains.
bool takeSuffix(std::string_view& text, std::string_view suffix) {
    if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// The number after the last `label`, which must end the text; the text keeps
// what came before the label.
bool takeNumberAfter(std::string_view& text, std::string_view label, int& number) {
    const std::size_t at = text.rfind(label);
    if (at == std::string_view::npos)
        return false;
    const std::string_view digits = text.substr(at + label.size());
    if (digits.empty() || digits.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must use up all the text after the label: "12x" stops at the x and is refused. A
    // value too large for an int comes back as an error.
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    text = text.substr(0, at);
    return true;
}

} // namespace

std::optional<RatingLineFields> parseRatingLine(std::string_view line) {
    RatingLineFields fields;
    std::string_view rest = line;
    constexpr std::string_view NameLabel = "Имя:";
    constexpr std::string_view DateLabel = " Дата:";
    if (rest.substr(0, NameLabel.size()) != NameLabel)
        return std::nullopt;
    rest.remove_prefix(NameLabel.size());
    if (!takeNumberAfter(rest, " Сложность:", fields.level) ||
        !takeNumberAfter(rest, " Счет:", fields.score) || !takeSuffix(rest, " не жулил!"))
        return std::nullopt;
    for (const std::string_view mark : {texts::PassMarkNotPassed, texts::PassMarkPassed}) {
        if (takeSuffix(rest, mark) && takeSuffix(rest, " ")) {
            fields.passMark = mark;
            break;
        }
    }
    // The last label counts, so "Имя:А Дата:1 Дата:2" gives the name "А Дата:1" and the date "2".
    const std::size_t date = rest.rfind(DateLabel);
    if (fields.passMark.empty() || date == std::string_view::npos)
        return std::nullopt;
    fields.playerName = rest.substr(0, date);
    fields.dateTime = rest.substr(date + DateLabel.size());
    return fields;
}

} // namespace plimtok
