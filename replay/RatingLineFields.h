// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plimtok {

// The parts of a rating line as the game writes it:
// "Имя:<name> Дата:<date and time> <pass mark> не жулил! Счет:<score> Сложность:<level>".
struct RatingLineFields {
    std::string playerName;
    std::string dateTime;
    std::string passMark;
    int score = 0;
    int level = 0;
};

// The fields of a line, or nothing for a line the game would not write. The
// name may hold anything, even " Дата:", so the line is read from its end.
std::optional<RatingLineFields> parseRatingLine(std::string_view line);

} // namespace plimtok
