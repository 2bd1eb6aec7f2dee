// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of the board and its status fields, next to the limit frame
// (the same frame's work at its least: each distinct picture file read once,
// each changed cell's pixels copied once) and the floor frame (the 600 cells
// done as cheaply as C can: raw reads, a plain decode, a memcpy blit). All
// run on the picture files the game ships, copied into a scratch folder that
// is the current directory, as the game's folder is.
#include "BoardDisplay.h"
#include "FloorFrame.h"
#include "GameInPlay.h"
#include "LimitFrame.h"
#include "NullHost.h"
#include "PictureSet.h"
#include "RedrawCheck.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plimtok;

// A level-7 board in play, the same for both frames.
const GameState& boardInPlay() {
    static const GameState InPlay = [] {
        test::NullHost host;
        Game game(host);
        bench::playInto(game, 7, 40);
        return game.state;
    }();
    return InPlay;
}

// The display the way the window builds it, in a window of its own.
struct DisplayInWindow {
    QWidget window;
    PictureView* board = new PictureView(&window);
    PictureView* title = new PictureView(&window);
    PictureView* arrow = new PictureView(&window);
    ExplosionLayer* explosion = new ExplosionLayer(&window);
    QLineEdit* level = new QLineEdit(&window);
    QLineEdit* score = new QLineEdit(&window);
    QLineEdit* time = new QLineEdit(&window);
    QLineEdit* stars = new QLineEdit(&window);
    BoardDisplay display{*board, *title, *arrow, *explosion,
                         BoardDisplay::StatusFields{*level, *score, *time, *stars}};

    DisplayInWindow() {
        window.resize(BoardLeft + BoardWidth, BoardTop + BoardHeight);
        board->setGeometry(BoardDisplay::BoardRect);
        arrow->setGeometry(144, 48, 80, 30);
        for (QLineEdit* field : {level, score, time, stars})
            field->setEnabled(false);
        window.show();
        QApplication::processEvents();
    }
};

void floorFrame(benchmark::State& run) {
    std::vector<std::string> names;
    std::array<const char*, BoardCells> files{};
    names.reserve(BoardCells);
    for (int cell = 0; cell < BoardCells; ++cell)
        names.push_back(
            cellPictureName(boardInPlay().Board[static_cast<std::size_t>(cell)], StandardGraphics));
    for (int cell = 0; cell < BoardCells; ++cell)
        files[static_cast<std::size_t>(cell)] = names[static_cast<std::size_t>(cell)].c_str();

    bench::FloorFrame floor(files);
    for ([[maybe_unused]] auto _ : run) {
        if (!floor.draw()) {
            run.SkipWithError("a cell picture could not be read");
            break;
        }
        benchmark::DoNotOptimize(floor.surface().data());
    }
}
BENCHMARK(floorFrame)->Unit(benchmark::kMicrosecond);

// The picture file of every cell of a board.
std::array<std::string, BoardCells> cellFiles(const GameState& state, int graphics) {
    std::array<std::string, BoardCells> files;
    for (std::size_t cell = 0; cell < files.size(); ++cell)
        files[cell] = cellPictureName(state.Board[cell], graphics);
    return files;
}

// The limit of the frame right after a tick: the same ticks as
// redrawAfterTick, and only the cells whose picture they changed copied.
void limitAfterTick(benchmark::State& run) {
    test::NullHost host;
    Game game(host);
    game.state = boardInPlay();
    bench::LimitFrame limit(cellFiles(game.state, StandardGraphics));
    std::vector<int> changed;
    for ([[maybe_unused]] auto _ : run) {
        run.PauseTiming();
        const auto before = cellFiles(game.state, StandardGraphics);
        bench::tickWithoutEnd(game);
        const auto after = cellFiles(game.state, StandardGraphics);
        changed.clear();
        for (int cell = 0; cell < BoardCells; ++cell)
            if (before[static_cast<std::size_t>(cell)] != after[static_cast<std::size_t>(cell)])
                changed.push_back(cell);
        run.ResumeTiming();
        if (!limit.draw(changed)) {
            run.SkipWithError("a cell picture could not be read");
            break;
        }
        benchmark::DoNotOptimize(limit.surface().data());
    }
}
BENCHMARK(limitAfterTick)->Unit(benchmark::kMicrosecond);

// The limit of a frame with all 600 cells new.
void limitEveryCell(benchmark::State& run) {
    bench::LimitFrame limit(cellFiles(boardInPlay(), StandardGraphics));
    std::vector<int> every(BoardCells);
    for (int cell = 0; cell < BoardCells; ++cell)
        every[static_cast<std::size_t>(cell)] = cell;
    for ([[maybe_unused]] auto _ : run) {
        if (!limit.draw(every)) {
            run.SkipWithError("a cell picture could not be read");
            break;
        }
        benchmark::DoNotOptimize(limit.surface().data());
    }
}
BENCHMARK(limitEveryCell)->Unit(benchmark::kMicrosecond);

// The status fields take the values of frame `frame`: all four change at
// every frame, the dearest case.
void setCounters(GameState& state, std::int32_t frame) {
    state.Score = static_cast<std::int16_t>(frame & 1);
    state.TimeLeft = frame & 1;
    state.Level = static_cast<std::uint8_t>(frame & 1);
    state.StarsLeft = static_cast<std::uint8_t>(frame & 1);
}

// What a frame after a tick of `game` shows. The counters go into a copy of
// the game's state, so the ticks stay those of a level-7 game and move the
// same cells as the limit frame's.
void showWithCounters(GameState& shown, const GameState& game, std::int32_t frame) {
    shown = game;
    setCounters(shown, frame);
}

// A frame right after a board tick: every cell that moved is drawn again.
void redrawAfterTick(benchmark::State& run) {
    DisplayInWindow shown;
    test::NullHost host;
    Game game(host);
    game.state = boardInPlay();
    GameState frameState = game.state;
    std::int32_t frame = 0;
    shown.display.drawFrame(game.state);
    for ([[maybe_unused]] auto _ : run) {
        run.PauseTiming();
        bench::tickWithoutEnd(game);
        showWithCounters(frameState, game.state, ++frame);
        run.ResumeTiming();
        shown.display.drawFrame(frameState);
        benchmark::DoNotOptimize(shown.board->picture().constBits());
    }
}
BENCHMARK(redrawAfterTick)->Unit(benchmark::kMicrosecond);

// Frames as a level-7 game shows them. The time is per frame.
void redrawInPlay(benchmark::State& run) {
    constexpr int FramesPerTick = bench::FramesPerTickAtLevel7;
    DisplayInWindow shown;
    test::NullHost host;
    Game game(host);
    game.state = boardInPlay();
    GameState frameState = game.state;
    std::int32_t frame = 0;
    for ([[maybe_unused]] auto _ : run) {
        if (++frame % FramesPerTick == 0) {
            bench::tickWithoutEnd(game);
            showWithCounters(frameState, game.state, frame / FramesPerTick);
        }
        shown.display.drawFrame(frameState);
        benchmark::DoNotOptimize(shown.board->picture().constBits());
    }
}
BENCHMARK(redrawInPlay)->Unit(benchmark::kMicrosecond);

// A frame in which every cell gets a picture it does not show yet, as the
// first frame of a game or the one after switching picture sets: the picture
// set changes at every frame, so all 600 cells are drawn.
void redrawEveryCell(benchmark::State& run) {
    DisplayInWindow shown;
    GameState state = boardInPlay();
    std::int32_t frame = 0;
    for ([[maybe_unused]] auto _ : run) {
        setCounters(state, ++frame);
        shown.display.GraphicsMode = frame & 1 ? AlternateGraphics : StandardGraphics;
        shown.display.drawFrame(state);
        benchmark::DoNotOptimize(shown.board->picture().constBits());
    }
}
BENCHMARK(redrawEveryCell)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The game reads its pictures from the current directory.
    QTemporaryDir folder;
    const QDir assets(QStringLiteral(PLIMTOK_ASSETS_DIR));
    for (const QString& name : assets.entryList({"*.bmp"}, QDir::Files))
        QFile::copy(assets.filePath(name), folder.filePath(name));
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "cannot prepare a folder of pictures\n");
        return 1;
    }

    // A fast redraw that draws the wrong board is worth nothing.
    const std::string failure = bench::checkRedrawAgainstEveryCellPainting();
    if (!failure.empty()) {
        std::fprintf(stderr, "the redraw is wrong: %s\n", failure.c_str());
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
