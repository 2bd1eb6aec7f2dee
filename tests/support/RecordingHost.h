// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameHost.h"
#include "PlatformError.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plimtok::test {

// A GameHost that writes down every call ("explosion 6,2" names the cell), answers OK/Cancel boxes
// from a script and can be told to fail the way a missing picture or file fails.
class RecordingHost : public GameHost {
  public:
    std::vector<std::string> calls;
    std::optional<std::uint32_t> tickInterval;
    bool timersRunning = true;

    std::deque<bool> okCancelAnswers;
    std::optional<std::string> failTitle;
    std::optional<std::string> failExplosion;
    std::optional<std::string> failSave;
    // What the player does in the name dialog; nothing when unset.
    std::function<void()> onAskName;

    void setTickInterval(std::uint32_t milliseconds) override;
    void startTimers() override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override;
    void saveRating() override;
};

} // namespace plimtok::test
