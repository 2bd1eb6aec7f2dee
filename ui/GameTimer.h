// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace plimtok {

// A timer that behaves the way the game's handlers expect: enabling a timer
// that already runs leaves its rhythm alone, and setting the interval it
// already has does not restart its count. (QTimer::start() restarts.)
class GameTimer : public QObject {
    Q_OBJECT
  public:
    explicit GameTimer(std::uint32_t intervalMs, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }

    // A changed interval restarts the count of a running timer.
    void setInterval(std::uint32_t intervalMs);
    std::uint32_t interval() const { return interval_; }
    // Milliseconds until the next timeout of a running timer, -1 when off.
    int remainingTime() const { return timer_.remainingTime(); }

  signals:
    void timeout();
    // A running timer was disabled.
    void stopped();

  private:
    QTimer timer_;
    std::uint32_t interval_;
};

} // namespace plimtok
