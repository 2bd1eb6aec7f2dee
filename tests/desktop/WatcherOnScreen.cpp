// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the watcher on a short recorded session and keeps it open until it
// is closed or killed, for a screen reader's view of its controls
// (watcher-screen-reader.sh). Prints "shown" once the window is on screen.

#include "Game.h"
#include "NullHost.h"
#include "ReplayWatchWindow.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace plimtok;

namespace {

// A game started and played for a few ticks, on a clock of its own.
std::string shortSession() {
    struct Session : test::NullHost {
        Game game{*this};
        std::uint32_t now = 1000;
        void askPlayerName() override { game.state.PlayerName = "Анна"; }
    } session;
    session.game.recording().setClock([&session] { return session.now; });
    session.game.startOrResume();
    for (int i = 0; i < 10; ++i) {
        session.now += 992;
        session.game.BoardTick();
    }
    return session.game.recording().records();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ReplayWatchWindow watch(shortSession());
    watch.setPaused(true);
    watch.show();
    if (!QTest::qWaitForWindowExposed(&watch))
        return 1;
    std::puts("shown");
    std::fflush(stdout);
    return QApplication::exec();
}
