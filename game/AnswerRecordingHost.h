// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameHost.h"
#include "GameRecording.h"
#include "GameState.h"

namespace plimtok {

// Stands between the rules and the window and writes down what the window
// answered: how each box was closed, the name the dialog left, a save that
// succeeded and every call that failed. With the rules' own events that is
// all a replay needs to take the same road.
class AnswerRecordingHost : public GameHost {
  public:
    AnswerRecordingHost(GameHost& window, GameRecording& recording, const GameState& state)
        : window_(window), recording_(recording), state_(state) {}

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

  private:
    template <typename Call> auto noteFailure(HostCall call, Call&& run) -> decltype(run());

    GameHost& window_;
    GameRecording& recording_;
    const GameState& state_;
};

} // namespace plimtok
