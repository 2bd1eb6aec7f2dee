// SPDX-License-Identifier: GPL-3.0-or-later
#include "RedrawCheck.h"

#include "BmpDecoder.h"
#include "BoardDisplay.h"
#include "GameInPlay.h"
#include "NullHost.h"
#include "PictureFile.h"
#include "PictureSet.h"

#include <QFile>
#include <QPainter>

#include <cstddef>

namespace plimtok::bench {

namespace {

// Each change below lasts a few frames with a tick among them, so it meets
// both a frame right after a tick and frames without one; more frames of the
// same would only repeat those cases.
constexpr int FramesPerTick = 6;
constexpr int FramesPerChange = 6;
constexpr int Frames = 10 * FramesPerChange;

// The frame at which each change comes, one after another.
constexpr int changeFrame(int order) {
    return (order + 1) * FramesPerChange;
}

// The redraw as first written: every cell read, decoded and painted.
void paintEveryCell(QImage& surface, const GameState& state, int graphicsMode) {
    QPainter painter(&surface);
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            readPictureFile(cellPictureName(state.cell(row, col), graphicsMode), bytes,
                            PictureKind::Cell);
            painter.drawImage(QPoint(col * 30, row * 30),
                              BmpDecoder::decode(bytes.data(), bytes.size()));
        }
    }
}

void writeSky(int size, QRgb color) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(color);
    QFile::remove("nebo.bmp");
    picture.save("nebo.bmp", "BMP");
}

} // namespace

std::string checkRedrawAgainstEveryCellPainting() {
    QFile original("nebo.bmp");
    if (!original.open(QIODevice::ReadOnly))
        return "nebo.bmp cannot be read";
    const QByteArray sky = original.readAll();
    original.close();

    QWidget window;
    auto* board = new PictureView(&window);
    auto* title = new PictureView(&window);
    auto* arrow = new PictureView(&window);
    auto* explosion = new ExplosionLayer(&window);
    QLineEdit level(&window), score(&window), time(&window), stars(&window);
    BoardDisplay display(*board, *title, *arrow, *explosion,
                         BoardDisplay::StatusFields{level, score, time, stars});
    QImage expected = board->picture().copy();

    test::NullHost host;
    Game game(host);
    playInto(game, 7, 40);
    std::string failure;
    for (int frame = 1; frame <= Frames && failure.empty(); ++frame) {
        if (frame % FramesPerTick == 3)
            tickWithoutEnd(game);
        if (frame == changeFrame(1) || frame == changeFrame(2))
            display.GraphicsMode = frame == changeFrame(1) ? AlternateGraphics : StandardGraphics;
        if (frame == changeFrame(3))
            writeSky(45, qRgb(200, 0, 0)); // spills over its right and lower neighbours
        if (frame == changeFrame(4))
            writeSky(20, qRgb(0, 200, 0)); // leaves part of each cell as it was
        if (frame == changeFrame(5)) {
            QFile::remove("nebo.bmp");
            QFile restored("nebo.bmp");
            if (!restored.open(QIODevice::WriteOnly) || restored.write(sky) != sky.size())
                return "nebo.bmp cannot be written back";
        }
        if (frame == changeFrame(6) || frame == changeFrame(8)) {
            // Paint over the board from outside, through a painter and through bits().
            QPainter over(&board->picture());
            over.fillRect(100, 100, 200, 100, Qt::magenta);
            over.end();
            QPainter(&expected).fillRect(100, 100, 200, 100, Qt::magenta);
        }
        if (frame == changeFrame(7)) {
            board->picture().bits()[std::ptrdiff_t{4} * 905] = 0x12;
            expected.bits()[std::ptrdiff_t{4} * 905] = 0x12;
        }

        display.drawFrame(game.state);
        paintEveryCell(expected, game.state, display.GraphicsMode);
        if (board->picture() != expected)
            failure = "frame " + std::to_string(frame) + " differs from painting every cell";
    }
    return failure;
}

} // namespace plimtok::bench
