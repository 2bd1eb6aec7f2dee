// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plimtok {

// One result as a line of the rating file holds it:
// "Имя:<name> Дата:<date and time> <pass mark> не жулил! Счет:<score> Сложность:<level>".
// Texts are UTF-8 views: into the caller's texts when a line is written, into
// the line itself when one is read.
struct RatingLineFields {
    std::string_view playerName;
    std::string_view dateTime;
    bool passed = false; // "Прошел!" rather than "не прошел,"
    std::int16_t score = 0;
    std::uint8_t level = 0;

    bool operator==(const RatingLineFields&) const = default;
};

// The line the game saves. The name goes in as it is, even empty or all
// spaces; the score and level as plain decimals, the way the counters hold them.
std::string formatRatingLine(const RatingLineFields& fields);

// The fields of a line, or none for a line the game cannot write: a heading,
// a note, a line cut short or edited into another shape. Strict on the
// numbers: no sign but a minus, no leading zero, no "-0", a score within 16
// bits and a level within 8; the date is never empty.
//
// The line is read from its end, where everything is the game's own text,
// towards the name, which may hold anything the name dialog accepts. A name
// holding " Дата:" is the one place two readings are possible: the date is
// the text after the LAST " Дата:", since a date the game writes never holds
// that word, so the name keeps every earlier one.
std::optional<RatingLineFields> parseRatingLine(std::string_view line);

} // namespace plimtok
