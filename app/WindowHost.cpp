// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowHost.h"

#include "MessageBoxes.h"
#include "RatingLineNow.h"
#include "ReplayWriting.h"
#include "SaveRating.h"

namespace plimtok {

// Carries out the rules' requests on the window's timers, display and boxes. It holds references
// only, so the objects given here must outlive it. The game's state is read at the time of a call,
// not kept, and texts from the rules are taken as UTF-8 on their way to the boxes.
WindowHost::WindowHost(Timers timers, BoardDisplay& display, NameDialog& nameDialog,
                       const Game& game)
    : timers_(timers), display_(display), nameDialog_(nameDialog), game_(game) {}

void WindowHost::setTickInterval(std::uint32_t milliseconds) {
    timers_.tick.setInterval(milliseconds);
}

void WindowHost::startTimers() {
    timers_.redraw.setEnabled(true);
    timers_.tick.setEnabled(true);
}

void WindowHost::stopTimers() {
    timers_.redraw.setEnabled(false);
    timers_.tick.setEnabled(false);
}

void WindowHost::showMessage(const std::string& text) {
    MessageBoxes::showPlain(QString::fromStdString(text));
}

bool WindowHost::askOkCancel(const std::string& text, const std::string& caption) {
    return MessageBoxes::askOkCancel(QString::fromStdString(text), QString::fromStdString(caption));
}

void WindowHost::showTitle() {
    display_.showTitle();
}

void WindowHost::hideTitle() {
    // The board beneath is drawn first, so the last game's board never shows.
    display_.hideTitleOverNewBoard(game_.state);
}

void WindowHost::drawExplosion(int row, int col) {
    display_.drawExplosion(row, col);
}

void WindowHost::askPlayerName() {
    nameDialog_.exec();
}

void WindowHost::saveRating() {
    // Built once and used for both the replay and the rating file, so the two carry the same time.
    const std::string line = ratingLineNow(game_.state);
    ReplayAheadOfSave replay(game_, line);
    SaveRating(RatingFileName, line);
    // Reached only if the save did not throw.
    replay.keep();
}

} // namespace plimtok
