// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLineNow.h"

#include "RatingLine.h"

#include <QDateTime>
#include <QLocale>

namespace plimtok {

std::string ratingLineNow(const GameState& state) {
    const RatingResult result{state.PlayerName, state.PassMark, state.Score, state.Level};
    const std::string when = ratingDateTimeText(QDateTime::currentDateTime(), QLocale::system());
    return formatRatingLine(result, when);
}

} // namespace plimtok
