// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace plimtok {

// What a screen reader says while the game runs, beyond the boxes that
// already tell a win or a loss: the score and the level once a game ends,
// and the time left as it runs low, at most once every few seconds rather
// than at every tick. Each sentence becomes the accessible description of
// the main window, which holds the keys during play; a screen reader
// speaks a change of the focused object's description. Nothing on screen
// changes.
class StatusAnnouncer {
  public:
    using Clock = std::function<std::chrono::milliseconds()>;

    // From this many ticks left, the time is announced.
    static constexpr int LowTime = 10;
    // The time is announced at most once in this long.
    static constexpr std::chrono::milliseconds TimeEvery{3000};

    StatusAnnouncer(QWidget& speaker, const GameState& state, Clock clock);

    // Run after every event of the window: announces what changed.
    void afterEvent();

  private:
    void announce(const QString& sentence);

    QWidget& speaker_;
    const GameState& state_;
    Clock clock_;
    bool gameOver_;
    int timeLeft_;
    std::optional<std::chrono::milliseconds> timeAnnouncedAt_;
};

} // namespace plimtok
