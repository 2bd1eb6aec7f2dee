// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameHost.h"

namespace plimtok::test {

// A window that does nothing: the rules run at full speed with no boxes,
// timers or pictures behind them. Tests and benchmarks derive from it for a
// window that does one thing.
class NullHost : public GameHost {
  public:
    void setTickInterval(std::uint32_t) override {}
    void startTimers() override {}
    void stopTimers() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    void showTitle() override {}
    void hideTitle() override {}
    void drawExplosion(int, int) override {}
    void askPlayerName() override {}
    void saveRating() override {}
};

} // namespace plimtok::test
