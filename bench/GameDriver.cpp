// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own window for the memory figure: MainWindow as the program builds
// it, a player name given, a level-0 game started with "Новая игра", then
// N frames through the window's own redraw and tick handlers, as fast as
// the window can paint them, with a new game whenever half the time is
// gone (level 0 sends no enemies, so no game is lost or won on the way).
//
//   GameDriver --frames N
#include "MainWindow.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Counts the board's paints, to be sure every frame reached the screen.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// 51 ms frames and 1000 ms ticks at level 0.
constexpr int FramesPerTick = 20;
constexpr int RestartBelowTime = 30;

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || std::strcmp(argv[1], "--frames") != 0) {
        std::fprintf(stderr, "usage: %s --frames N\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    plimtok::MainWindow form;
    form.show();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // A box would wait for a player who is not there: a run that opens one
    // is not a run of frames.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "a box opened: %s\n", qPrintable(box->windowTitle()));
            std::_Exit(3);
        }
    });
    watchdog.start(200);

    PaintCounter counter;
    form.boardView->installEventFilter(&counter);

    plimtok::GameState& state = form.game.state;
    state.PlayerName = "bench";
    state.Level = 0;
    const auto newGame = [&form] {
        form.newGameAction->trigger();
        // The frames and ticks come from here, not from the timers.
        form.stopTimers();
    };
    newGame();
    const int frames = std::stoi(argv[2]);
    plimtok::bench::runFramesAndReport(frames, 1000, [&](int frame) {
        emit form.redrawTimer->timeout();
        if (frame % FramesPerTick == 0)
            emit form.tickTimer->timeout();
        if (state.TimeLeft < RestartBelowTime)
            newGame();
    });
    if (counter.paints < frames) {
        std::fprintf(stderr, "only %d of %d frames were painted\n", counter.paints, frames);
        return 1;
    }
    return 0;
}
