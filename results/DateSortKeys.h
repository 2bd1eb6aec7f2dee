// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextHash.h"

#include <QLocale>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plimtok {

// Turns the date texts of result lines into numbers that sort as the dates
// and times do: seconds counted from a fixed day. A result line carries the
// short date of the locale the game ran in, and the long time unless it was
// exactly midnight; the date is read in the user's locale, else in the C
// locale, else as a few widespread forms (ISO, day.month.year). A text in
// none of them has no key and sorts as text.
//
// A file holds many results of the same day, so each distinct date is read
// once; a time of digits and colons is read by hand, since a general date
// parser costs microseconds a line, and a time in any other form once per
// distinct text, in the user's locale.
class DateSortKeys {
  public:
    explicit DateSortKeys(const QLocale& user = QLocale::system());

    std::optional<std::int64_t> keyOf(std::string_view dateText);

  private:
    std::optional<std::int64_t> quickKeyOf(std::string_view dateText);
    std::optional<std::int64_t> dayOf(std::string_view date);
    std::optional<int> localeSecondsOf(std::string_view time);
    std::optional<std::int64_t> readDay(const QString& date) const;
    std::optional<int> secondsOf(std::string_view time) const;

    QLocale user_;
    QString amText_;
    QString pmText_;
    TextMap<std::optional<std::int64_t>> days_;
    TextMap<std::optional<int>> times_; // in the locale's own form
};

} // namespace plimtok
