// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLine.h"

#include <string>
#include <vector>

namespace plimtok::test {

// A result line as the game writes it, for tests that save it again and again.
inline const std::string NewRatingLine =
    "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:400 Сложность:60";

// `count` distinct lines of earlier results.
inline std::vector<std::string> oldRatingLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(formatRatingLine(
            {"Игрок " + std::to_string(i), "01.01.2024", false, static_cast<std::int16_t>(i), 51}));
    return lines;
}

} // namespace plimtok::test
