// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plimtok {

// The fields of one result line as the game writes it:
// "Имя:<name> Дата:<date and time> <pass mark> не жулил! Счет:<score> Сложность:<level>".
// The views point into the line they were read from.
struct ResultLine {
    std::string_view name;
    std::string_view dateText;
    bool passed = false; // "Прошел!" rather than "не прошел,"
    std::int16_t score = 0;
    std::uint8_t level = 0;
};

// The fields of a UTF-8 line, or none when the line has any other shape
// (a heading, a note, a line cut short, a score beyond 16 bits, a level
// beyond 255).
//
// The line is read from its end, where everything is the game's own text,
// towards the name, which may hold anything the name dialog accepts. A name
// that itself holds " Дата:" is the one place two readings are possible;
// the date is taken as the text after the LAST " Дата:", since a date the
// game writes never holds that word, so the name keeps every earlier one.
std::optional<ResultLine> parseResultLine(std::string_view line);

} // namespace plimtok
