// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLineNow.h"

#include "RatingDateTime.h"
#include "RatingLine.h"

#include <QDateTime>
#include <QLocale>

namespace plimtok {

// Takes the clock and the system locale at the moment of the call, so the same state saved later
// gives a line with another time.
std::string ratingLineNow(const GameState& state) {
    const std::string when = ratingDateTimeText(QDateTime::currentDateTime(), QLocale::system());
    return formatRatingLine({state.PlayerName, when, state.PassMark == texts::PassMarkPassed,
                             state.Score, state.Level});
}

} // namespace plimtok
