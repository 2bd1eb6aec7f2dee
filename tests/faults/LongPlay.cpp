// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game in the real window for many frames, the way a long evening
// of play goes: a redraw every frame, a tick every fifth, keys pressed at
// random, a new game after each loss. Prints the resident memory after the
// first frame and at the end, and fails when it grew after the warm-up: a
// leak of a few hundred bytes a frame shows over 10,000 frames.
//
//   LongPlay [FRAMES]      (10,000 by default)
//
// Under Valgrind (Qt's regular-expression JIT writes code Valgrind cannot
// follow, and reports a false uninitialised read in it; switch it off):
//   export QT_QPA_PLATFORM=offscreen PLIMTOK_SOURCE_DIR=$PWD QT_ENABLE_REGEXP_JIT=0
//   valgrind --leak-check=full build/tests/faults/LongPlay 3000
//
// Leaks that do not grow with the frames are LeakSanitizer's to find, in the
// sanitizer build, where the allocator's quarantine makes resident memory
// meaningless and the growth check is left out.

#include "GameFolder.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define PLIMTOK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLIMTOK_ASAN 1
#endif
#endif

using namespace plimtok;
using namespace plimtok::test;

namespace {

constexpr int WarmUpFrames = 1000;
constexpr long AllowedGrowthKilobytes = 4096;

long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages >> resident))
        resident = 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char* argv[]) {
    const int frames = argc > 1 ? std::stoi(argv[1]) : 10'000;
    QApplication application(argc, argv);
    GameFolder folder;
    MainWindow form;
    form.show();
    ModalAnswerer answerer; // every box is closed as soon as it opens
    form.game.state.PlayerName = "Ann";
    form.game.state.Level = 30;
    form.newGameAction->trigger();

    static constexpr int Keys[] = {VkLeft, VkUp, VkRight, VkDown, VkSpace, 0, 0, 0};
    std::mt19937 random(42);
    long afterFirst = 0;
    long afterWarmUp = 0;
    int games = 1;
    for (int frame = 1; frame <= frames; ++frame) {
        emit form.redrawTimer->timeout();
        if (frame % 5 == 0)
            emit form.tickTimer->timeout();
        form.pressKey(Keys[random() % std::size(Keys)]);
        if (form.game.state.GameOver) {
            form.newGameAction->trigger();
            ++games;
        }
        QApplication::processEvents();
        if (frame == 1)
            afterFirst = ResidentKilobytes();
        if (frame == WarmUpFrames)
            afterWarmUp = ResidentKilobytes();
    }
    const long atEnd = ResidentKilobytes();
    std::printf("resident memory: %ld kB after 1 frame, %ld kB after %d, %ld kB after %d; "
                "%d games, %zu boxes\n",
                afterFirst, afterWarmUp, WarmUpFrames, atEnd, frames, games, answerer.seen.size());
#ifdef PLIMTOK_ASAN
    std::printf("sanitizer build: growth not judged, leaks are checked at exit\n");
#else
    if (frames > WarmUpFrames && atEnd - afterWarmUp > AllowedGrowthKilobytes) {
        std::printf("FAIL: %ld kB more after the warm-up\n", atEnd - afterWarmUp);
        return 1;
    }
#endif
    return 0;
}
