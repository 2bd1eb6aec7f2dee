// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the game's window and checks on their pixels, for the
// scripts that drive the real window under a virtual X display.
//
//   grab WINDOW-ID OUT.png                 the window's pixels, as the screen shows them
//   title SHOT PICTURE SCALE               the title picture covers the board; prints its top-left
//   title-on-screen SHOT PICTURE FROM TO   the same on a shot of a whole screen, the window's
//                                          client area starting at an x from FROM to TO
//   cells SHOT PICTURE X Y SCALE           prints "column row" of every cell showing the picture
//   colourless SHOT X Y SCALE              the board has no coloured pixel
//   differs SHOT OTHER X Y SCALE SHARE     at least that share of the board's pixels differ
//   and the checks of PlayerViewChecks.h: contrast, separator, new-game, grab-area, bounds
//
// X Y is the board's top-left in the shot, SCALE the screen's scale factor.
// Exit status 0 when the check holds, 1 when it fails, 2 for a usage error.

#include "BoardPixels.h"
#include "PlayerViewChecks.h"
#include "ScreenCheckIo.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>

#include <cstdio>

using plimtok::desktop::BoardPixels;
using plimtok::desktop::fail;
using plimtok::desktop::load;

namespace {

int grab(int argc, char** argv, const QStringList& args) {
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(args[0].toULongLong(nullptr, 0)) : QPixmap();
    if (shot.isNull() || !shot.save(args[1], "PNG"))
        return fail("cannot grab window " + args[0]);
    return 0;
}

int title(const QStringList& args) {
    const QImage shot = load(args[0]), picture = load(args[1]);
    if (shot.isNull() || picture.isNull())
        return 2;
    BoardPixels board(shot, args[2].toInt());
    const auto origin = board.locateByTitle(picture);
    if (!origin)
        return fail(args[0] + " does not show " + args[1] + " over the board, pixel for pixel");
    std::printf("%d %d\n", origin->x(), origin->y());
    return 0;
}

// As `title`, on a picture of a whole screen: the window's client area
// starts somewhere from FROM-X to TO-X; prints the board's top-left.
int titleOnScreen(const QStringList& args) {
    const QImage shot = load(args[0]), picture = load(args[1]);
    if (shot.isNull() || picture.isNull())
        return 2;
    for (int left = args[2].toInt(); left <= args[3].toInt(); ++left) {
        BoardPixels board(shot.copy(left, 0, shot.width() - left, shot.height()), 1);
        if (const auto origin = board.locateByTitle(picture)) {
            std::printf("%d %d\n", left + origin->x(), origin->y());
            return 0;
        }
    }
    return fail(args[0] + " does not show " + args[1] + " pixel for pixel");
}

// The board of a shot, at the place given on the command line.
std::optional<BoardPixels> boardOf(const QString& path, const QStringList& place) {
    const QImage shot = load(path);
    if (shot.isNull())
        return std::nullopt;
    BoardPixels board(shot, place[2].toInt());
    board.setOrigin(QPoint(place[0].toInt(), place[1].toInt()));
    if (!board.boardFits()) {
        std::fprintf(stderr, "the board does not fit into %s\n", qPrintable(path));
        return std::nullopt;
    }
    return board;
}

int cells(const QStringList& args) {
    const QImage picture = load(args[1]);
    const auto board = boardOf(args[0], args.mid(2, 3));
    if (picture.isNull() || !board)
        return 2;
    const auto found = board->cellsShowing(picture);
    for (const QPoint& cell : found)
        std::printf("%d %d\n", cell.x(), cell.y());
    return found.empty() ? fail("no cell of " + args[0] + " shows " + args[1]) : 0;
}

int colourless(const QStringList& args) {
    const auto board = boardOf(args[0], args.mid(1, 3));
    if (!board)
        return 2;
    const long coloured = board->colouredPixels();
    if (coloured > 0)
        return fail(QString("%1 coloured pixels on the board of %2").arg(coloured).arg(args[0]));
    return 0;
}

int differs(const QStringList& args) {
    const auto board = boardOf(args[0], args.mid(2, 3));
    const auto other = boardOf(args[1], args.mid(2, 3));
    if (!board || !other)
        return 2;
    const double share = board->shareDifferingFrom(*other);
    std::printf("%.3f\n", share);
    if (share < args[5].toDouble())
        return fail(QString("only %1 of the board differs between %2 and %3")
                        .arg(share)
                        .arg(args[0], args[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString command = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (command == "grab" && args.size() == 2)
        return grab(argc, argv, args);
    if (command == "title" && args.size() == 3)
        return title(args);
    if (command == "title-on-screen" && args.size() == 4)
        return titleOnScreen(args);
    if (command == "cells" && args.size() == 5)
        return cells(args);
    if (command == "colourless" && args.size() == 4)
        return colourless(args);
    if (command == "differs" && args.size() == 6)
        return differs(args);
    if (command == "contrast" && args.size() == 6)
        return plimtok::desktop::CheckContrast(args);
    if (command == "separator" && args.size() == 1)
        return plimtok::desktop::CheckSeparator(args);
    if (command == "new-game" && args.size() == 7)
        return plimtok::desktop::CheckNewGameFrames(argc, argv, args);
    if (command == "bounds" && args.size() == 1)
        return plimtok::desktop::WindowBounds(args);
    if (command == "grab-area" && args.size() == 5)
        return plimtok::desktop::GrabArea(argc, argv, args);
    std::fprintf(stderr, "usage: see the top of ScreenCheck.cpp\n");
    return 2;
}
