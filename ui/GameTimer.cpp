// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameTimer.h"

#include <limits>

namespace plimtok {

namespace {
// QTimer takes a signed int, so larger values are capped: 3000000000 becomes 2147483647 instead of
// turning negative. interval() still reports the number asked for.
int toQtInterval(std::uint32_t intervalMs) {
    constexpr auto Longest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    return static_cast<int>(intervalMs > Longest ? Longest : intervalMs);
}
} // namespace

GameTimer::GameTimer(std::uint32_t intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs) {
    // Qt's default coarse timer may drift by about five percent, too uneven for a steady rhythm.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(toQtInterval(intervalMs));
    connect(&timer_, &QTimer::timeout, this, &GameTimer::timeout);
}

void GameTimer::setEnabled(bool enabled) {
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled && timer_.isActive()) {
        // Stopped before the signal goes out, so a slot that asks isEnabled() already gets false.
        // Disabling an idle timer emits nothing.
        timer_.stop();
        emit stopped();
    }
}

void GameTimer::setInterval(std::uint32_t intervalMs) {
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    // QTimer restarts a running timer with its new interval.
    timer_.setInterval(toQtInterval(intervalMs));
}

} // namespace plimtok
