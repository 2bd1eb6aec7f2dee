// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayPlayback.h"

#include <algorithm>

namespace plimtok {

ReplayPlayback::ReplayPlayback(std::string records) : records_(std::move(records)) {
    restart();
}

ReplayPlayback::~ReplayPlayback() = default;

void ReplayPlayback::restart() {
    run_ = std::make_unique<ReplayRun>(records_, static_cast<GameHost*>(this),
                                       static_cast<ReplayObserver*>(this));
    scene_ = WatchedScene();
    ++sceneChanges_;
    pending_.clear();
    boxCaptions_.clear();
    marks_.clear();
    gameOverBefore_ = true;
    // The wait before the first event is no part of the game.
    startMs_ = run_->nextTimeMs();
    positionMs_ = startMs_;
}

void ReplayPlayback::playUntil(double recordedMs) {
    positionMs_ = std::max(positionMs_, recordedMs);
    for (;;) {
        showReached();
        if (!pending_.empty() || run_->finished() || run_->nextTimeMs() > positionMs_)
            return;
        step();
    }
}

void ReplayPlayback::showReached() {
    while (!pending_.empty() && pending_.front().timeMs <= positionMs_) {
        show(std::move(pending_.front().scene));
        pending_.pop_front();
    }
}

void ReplayPlayback::seek(double recordedMs) {
    if (recordedMs < positionMs_)
        restart();
    playUntil(recordedMs);
}

void ReplayPlayback::playTicks(std::uint64_t ticks) {
    // The moment of the last tick, not of the boxes it opened.
    double tickMs = positionMs_;
    while (!run_->finished() && run_->ticksPlayed() < ticks) {
        tickMs = std::max(tickMs, static_cast<double>(run_->nextTimeMs()));
        step();
    }
    // Nothing after the tick is played, whatever its recorded time.
    positionMs_ = tickMs;
    showReached();
}

std::optional<double> ReplayPlayback::nextChangeMs() const {
    if (!pending_.empty())
        return pending_.front().timeMs;
    if (run_->finished())
        return std::nullopt;
    return run_->nextTimeMs();
}

void ReplayPlayback::step() {
    run_->step();
    frameIfRunning();
    const GameState& state = run_->state();
    if (!gameOverBefore_ && state.GameOver)
        marks_.push_back({TimelineMark::Kind::GameEnd, lastStopMs_});
    gameOverBefore_ = state.GameOver;
    if (run_->finished()) {
        if (run_->save())
            mark(TimelineMark::Kind::Save);
        // A run that stopped inside a box never closes it.
        boxCaptions_.clear();
    }
}

WatchedScene& ReplayPlayback::changing() {
    const std::uint32_t now = run_->nowMs();
    // A change the watched time has reached, with none waiting before it,
    // is shown at once: a seek plays through thousands of them.
    if (pending_.empty() && now <= positionMs_) {
        ++sceneChanges_;
        return scene_;
    }
    // A change at the moment of the last one waiting joins it: nothing could
    // have shown the one between.
    if (!pending_.empty() && pending_.back().timeMs == now)
        return pending_.back().scene;
    const WatchedScene& latest = pending_.empty() ? scene_ : pending_.back().scene;
    pending_.push_back({now, latest});
    return pending_.back().scene;
}

void ReplayPlayback::frameIfRunning() {
    const WatchedScene& latest = pending_.empty() ? scene_ : pending_.back().scene;
    if (!latest.framesRunning)
        return;
    WatchedScene& scene = changing();
    scene.board = run_->state();
    scene.cellSet = run_->pictureSet().value_or(scene.cellSet);
    scene.failure.clear();
}

void ReplayPlayback::show(WatchedScene scene) {
    scene_ = std::move(scene);
    ++sceneChanges_;
}

void ReplayPlayback::mark(TimelineMark::Kind kind) {
    marks_.push_back({kind, run_->nowMs()});
}

void ReplayPlayback::startTimers() {
    changing().framesRunning = true;
}

void ReplayPlayback::stopTimers() {
    changing().framesRunning = false;
    lastStopMs_ = run_->nowMs();
}

void ReplayPlayback::showMessage(const std::string& text) {
    changing().failure = text;
}

void ReplayPlayback::showTitle() {
    WatchedScene& scene = changing();
    // The title is read from the set the player had switched to by now.
    scene.cellSet = run_->pictureSet().value_or(scene.cellSet);
    scene.titleSet = scene.cellSet;
    scene.titleShown = true;
    scene.explosion.reset();
}

void ReplayPlayback::hideTitle() {
    // A game dealt now, not one resumed, starts here.
    if (run_->state().GameOver)
        mark(TimelineMark::Kind::GameStart);
    WatchedScene& scene = changing();
    // The board of the new game is drawn before the title goes.
    scene.board = run_->state();
    scene.cellSet = run_->pictureSet().value_or(scene.cellSet);
    scene.titleShown = false;
    scene.explosion.reset();
}

void ReplayPlayback::drawExplosion(int row, int col) {
    changing().explosion = WatchedScene::Cell{row, col};
}

void ReplayPlayback::boxOpened() {
    auto caption = std::make_shared<std::string>();
    boxCaptions_.push_back(caption);
    changing().openBoxes.push_back(std::move(caption));
}

void ReplayPlayback::boxClosed(const std::string& caption) {
    if (!boxCaptions_.empty()) {
        // Every scene the box was open in shows what it said and its answer.
        *boxCaptions_.back() = caption;
        boxCaptions_.pop_back();
    }
    WatchedScene& scene = changing();
    if (!scene.openBoxes.empty())
        scene.openBoxes.pop_back();
}

void ReplayPlayback::ticked() {
    frameIfRunning();
}

} // namespace plimtok
