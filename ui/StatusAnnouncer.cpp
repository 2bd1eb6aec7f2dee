// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusAnnouncer.h"

#include <QWidget>

namespace plimtok {

// Turns changes of the game state into sentences by comparing it with copies kept from the
// previous afterEvent() call. The constructor seeds those copies, so what already holds then is
// not taken for a change.
StatusAnnouncer::StatusAnnouncer(QWidget& speaker, const GameState& state, Clock clock)
    : speaker_(speaker), state_(state), clock_(std::move(clock)), gameOver_(state.GameOver),
      timeLeft_(state.TimeLeft) {}

void StatusAnnouncer::afterEvent() {
    const bool ended = state_.GameOver && !gameOver_;
    const bool started = !state_.GameOver && gameOver_;
    gameOver_ = state_.GameOver;
    // A new game's first low time need not wait out the interval begun in the last game.
    if (started)
        timeAnnouncedAt_.reset();
    if (ended) {
        announce(QString::fromUtf8("Счёт: %1. Сложность: %2.").arg(state_.Score).arg(state_.Level));
    } else if (!state_.GameOver && state_.TimeLeft != timeLeft_ && state_.TimeLeft <= LowTime) {
        const std::chrono::milliseconds now = clock_();
        // After an announcement at 10000 ms, a change at 12000 is skipped and one at 13000 is
        // spoken.
        if (!timeAnnouncedAt_ || now - *timeAnnouncedAt_ >= TimeEvery) {
            timeAnnouncedAt_ = now;
            announce(QString::fromUtf8("Осталось времени: %1").arg(state_.TimeLeft));
        }
    }
    timeLeft_ = state_.TimeLeft;
}

// Setting the description tells assistive technology of the change.
void StatusAnnouncer::announce(const QString& sentence) {
    speaker_.setAccessibleDescription(sentence);
}

} // namespace plimtok
