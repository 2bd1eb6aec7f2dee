// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class QDateTime;
class QLocale;

namespace plimtok {

// What one line of the rating file records. Texts are UTF-8.
struct RatingResult {
    std::string playerName;
    std::string passMark;
    std::int16_t score = 0;
    std::uint8_t level = 0;
};

// "Имя:<name> Дата:<date and time> <pass mark> не жулил! Счет:<score> Сложность:<level>".
// The name goes in as it is, even empty or all spaces.
std::string FormatRatingLine(const RatingResult& result, const std::string& dateTimeText);

// The locale's short date, a space and its long time with seconds, without a
// time-zone name; the time is left out at exactly midnight (00:00:00).
std::string RatingDateTimeText(const QDateTime& when, const QLocale& locale);

} // namespace plimtok
