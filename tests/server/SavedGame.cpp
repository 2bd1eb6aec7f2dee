// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedGame.h"

#include "NullHost.h"
#include "ReplayWriting.h"
#include "ScriptedSession.h"

#include <stdexcept>

namespace plimtok::test {

namespace {

// A window that types the name into the dialog, keeps a clock the rules'
// recording reads, and keeps the replay of the save.
class SavingHost : public NullHost {
  public:
    // The clock is set in the constructor body, when clockMs already holds its zero. Advancing
    // that field moves the recording's time without any real waiting.
    explicit SavingHost(std::string name) : name_(std::move(name)) {
        game.recording().setClock([this] { return clockMs; });
    }

    Game game{*this};
    std::uint32_t clockMs = 0;
    SavedGame saved;

    bool askOkCancel(const std::string&, const std::string&) override { return true; }
    void askPlayerName() override { game.state.PlayerName = name_; }
    // The line must come first, since the replay is built from it. The state is copied here
    // because the game may change it after the save.
    void saveRating() override {
        saved.line = lineFor(game.state, 1);
        saved.replay = replayOfSave(game, saved.line);
        saved.stateAtSave = game.state;
    }

  private:
    std::string name_;
};

} // namespace

QByteArray SavedGame::bytes() const {
    const std::string encoded = encodeReplay(replay);
    return {encoded.data(), static_cast<qsizetype>(encoded.size())};
}

SavedGame playShortGame(const std::string& name, const std::vector<int>& keys) {
    SavingHost host(name);
    Game& game = host.game;
    game.startOrResume();
    for (const int key : keys) {
        // Each key takes 300 + 2 × 1000 = 2300 ms of game time, so twelve keys and the closing 500
        // ms make 28,100 ms.
        host.clockMs += 300;
        game.KeyDown(key);
        for (int tick = 0; tick < 2; ++tick) {
            host.clockMs += 1000;
            game.BoardTick();
        }
        game.CheckVictory();
    }
    host.clockMs += 500;
    game.saveResult();
    // Only saveRating fills the line, so an empty one means the save never got that far.
    if (host.saved.line.empty())
        throw std::logic_error("the short game saved nothing");
    return host.saved;
}

SavedGame scoredSave(unsigned firstSeed) {
    for (unsigned seed = firstSeed; seed < firstSeed + 200; ++seed) {
        ScriptedSession session(seed);
        session.play(3000);
        for (const SessionSave& save : session.saves) {
            const GameState& state = save.stateAtSave;
            // size() counts bytes: a one-byte name is passed over, while a single Cyrillic letter,
            // two bytes in UTF-8, is taken.
            if (state.Score != 0 && state.Level != 0 && state.PlayerName.size() > 1) {
                SavedGame found;
                found.line = save.line;
                found.stateAtSave = state;
                // A session keeps its replay encoded, so it is decoded here for bytes() to encode
                // again.
                if (decodeReplay(save.replayBytes, found.replay) != ReplayReading::Read)
                    throw std::logic_error("the session wrote a replay it cannot read");
                return found;
            }
        }
    }
    throw std::logic_error("no session scored");
}

} // namespace plimtok::test
