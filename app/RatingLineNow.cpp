// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLineNow.h"

#include "RatingLine.h"

#include <QDateTime>
#include <QLocale>

namespace plimtok {

// Pairs the state's result with the time read from the clock during the call, so two calls for one
// state can give different lines.
std::string RatingLineNow(const GameState& state) {
    const RatingResult result{state.PlayerName, state.PassMark, state.Score, state.Level};
    const std::string when = RatingDateTimeText(QDateTime::currentDateTime(), QLocale::system());
    return FormatRatingLine(result, when);
}

} // namespace plimtok
