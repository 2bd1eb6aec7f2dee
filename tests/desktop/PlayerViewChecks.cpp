// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerViewChecks.h"

#include "ScreenCheckIo.h"

#include "TextContrast.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <vector>

namespace plimtok::desktop {

namespace {

// Measures stored screenshots, or grabs the screen itself, to check text contrast, menu
// separators, window bounds and the first frames of a new game. The checks read their arguments by
// position without counting them, so the caller must pass the full list. A stored shot that cannot
// be loaded gives 2, and a check that does not hold ends through fail with a message. Colours are
// compared through rgb, which drops the top byte, so that equal colours always compare equal.
QImage loadRgb(const QString& path) {
    return load(path).convertToFormat(QImage::Format_RGB32);
}

QRgb rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// An image without pixels gives 0. When two colours are equally frequent, the hash's iteration
// order decides between them.
QRgb mostCommonColour(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[rgb(image, x, y)];
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), common = it.key();
    return common;
}

// The part of the board the checks of a new game compare: right of the
// status column's menus, which may still be closing when the game starts.
constexpr int ComparedLeft = 300, BoardWidth = 900, BoardHeight = 600;

// The origin is the board's top-left in both images, and the caller must make sure the board fits
// into them. At scale 2 the compared part is x 600 to 1799 and y 0 to 1199 from there.
bool sameBoardPart(const QImage& one, const QImage& other, QPoint origin, int scale) {
    for (int y = 0; y < BoardHeight * scale; ++y)
        for (int x = ComparedLeft * scale; x < BoardWidth * scale; ++x)
            if (rgb(one, origin.x() + x, origin.y() + y) !=
                rgb(other, origin.x() + x, origin.y() + y))
                return false;
    return true;
}

// The title is passed unscaled, and dividing by the scale maps each enlarged square back to its
// one source pixel: at scale 2, x 600 and 601 both read title column 300. The first differing
// pixel ends the comparison, so frames without the title cost little while grabbing.
bool showsTitle(const QImage& shot, const QImage& title, QPoint origin, int scale) {
    for (int y = 0; y < BoardHeight * scale; ++y)
        for (int x = ComparedLeft * scale; x < BoardWidth * scale; ++x)
            if (rgb(shot, origin.x() + x, origin.y() + y) != rgb(title, x / scale, y / scale))
                return false;
    return true;
}

} // namespace

int CheckContrast(const QStringList& args) {
    const QImage shot = loadRgb(args[0]);
    if (shot.isNull())
        return 2;
    const QRect area(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    const double contrast = test::TextContrastIn(shot, area);
    // Printed before the limit is tested, so the ratio is known for a failing shot too.
    std::printf("%.2f\n", contrast);
    if (contrast < args[5].toDouble())
        return fail(
            QString("the text in %1 stands out only %2 : 1").arg(args[0]).arg(contrast, 0, 'f', 2));
    return 0;
}

int WindowBounds(const QStringList& args) {
    const QImage shot = loadRgb(args[0]);
    if (shot.isNull())
        return 2;
    const QRgb background = mostCommonColour(shot);
    // Starts empty and grows by one-pixel rectangles, so it stays empty only if every pixel has
    // the background colour.
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (rgb(shot, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    if (bounds.isEmpty())
        return fail("nothing but the background in " + args[0]);
    std::printf("%d %d %d %d\n", bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return 0;
}

int CheckSeparator(const QStringList& args) {
    const QImage menu = loadRgb(args[0]);
    if (menu.isNull())
        return 2;
    const QRgb background = mostCommonColour(menu);
    // The separator is the row with the longest run of one colour that is
    // not the menu's background.
    int lineRow = -1, lineStart = 0, longest = 0;
    for (int y = 0; y < menu.height(); ++y) {
        // The loop header has no step: x jumps to the end of each run, so a run is measured once,
        // from its first pixel.
        for (int x = 0; x < menu.width();) {
            int end = x;
            while (end < menu.width() && rgb(menu, end, y) == rgb(menu, x, y))
                ++end;
            // Runs that nearly fill the width are passed over, so a frame edge along the top or
            // bottom is not taken for the separator. In a menu 200 pixels wide the longest
            // accepted run is 197. Of equally long runs the uppermost is kept.
            if (rgb(menu, x, y) != background && end - x > longest && end - x < menu.width() - 2)
                longest = end - x, lineRow = y, lineStart = x;
            x = end;
        }
    }
    // A run shorter than half the menu is more likely part of a text or glyph than a line.
    if (lineRow < 0 || longest < menu.width() / 2)
        return fail("no separator line in " + args[0]);
    // Beside the line, between the menu's frame and the line's start, only
    // the background may show.
    constexpr int Frame = 2, Reach = 5;
    int glyphPixels = 0;
    // The rows are clamped to the image, and the column just before the line is left out. For a
    // line at row 60 starting at x 30, rows 55 to 65 and columns 2 to 28 are examined.
    for (int y = std::max(0, lineRow - Reach); y <= std::min(menu.height() - 1, lineRow + Reach);
         ++y)
        for (int x = Frame; x < lineStart - 1; ++x)
            if (rgb(menu, x, y) != background)
                ++glyphPixels;
    std::printf("separator at row %d from x %d; %d other pixels beside it\n", lineRow, lineStart,
                glyphPixels);
    return glyphPixels == 0 ? 0
                            : fail("something is drawn beside the separator line of " + args[0]);
}

int CheckNewGameFrames(int argc, char** argv, const QStringList& args) {
    // The application object must exist before the screen is asked for or a pixmap is made.
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Base 0 lets the window id be given in decimal or, with 0x in front, in hexadecimal.
    const WId window = args[0].toULongLong(nullptr, 0);
    const QImage title = loadRgb(args[1]);
    const QPoint origin(args[2].toInt(), args[3].toInt());
    const int scale = args[4].toInt();
    const int milliseconds = args[5].toInt();
    if (!screen || title.isNull())
        return 2;

    // Only the frames since the title last showed are kept; grabbing ends a
    // while after the title has gone, or at the deadline.
    struct Frame {
        qint64 at;
        QImage pixels;
    };
    std::vector<Frame> sinceTitle;
    bool titleSeen = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        const QPixmap shot = screen->grabWindow(window);
        if (shot.isNull())
            return fail("cannot grab window " + args[0]);
        Frame frame{clock.elapsed(), shot.toImage().convertToFormat(QImage::Format_RGB32)};
        // Reached with the first frame only, since that frame either shows the title or ends the
        // check below. The file is created after that grab, so whoever waits for it cannot start
        // the game too early.
        if (!titleSeen) {
            QFile ready(args[6]);
            ready.open(QIODevice::WriteOnly);
        }
        if (showsTitle(frame.pixels, title, origin, scale)) {
            titleSeen = true;
            // If the title shows again, the frames collected so far are dropped, so the front of
            // the vector is the first frame after its last appearance.
            sinceTitle.clear();
            continue;
        }
        if (!titleSeen)
            return fail("the title did not show when grabbing began");
        sinceTitle.push_back(std::move(frame));
        // Stops once the kept frames span 400 ms, enough to hold the later frame picked below.
        if (sinceTitle.back().at >= sinceTitle.front().at + 400)
            break;
    }
    if (sinceTitle.empty())
        return fail(QString("the title still showed after %1 ms").arg(milliseconds));
    // The new board stands still until its first tick, a second after the
    // start: a frame a third of a second after the first shows it.
    const Frame& first = sinceTitle.front();
    // Picks the first frame at least 330 ms after the first one, or the last frame if the deadline
    // came earlier. With frames at 1000, 1150, 1310 and 1340 ms it is the one at 1340.
    auto later = sinceTitle.begin();
    while (later + 1 != sinceTitle.end() && later->at < first.at + 330)
        ++later;
    std::printf("the title left at %lld ms; %zu frames from then to %lld ms\n",
                static_cast<long long>(first.at), sinceTitle.size(),
                static_cast<long long>(later->at));
    // With a single frame, later would be the first frame itself and the comparison would always
    // succeed, so a gap of at least 150 ms is required.
    if (later->at < first.at + 150)
        return fail("too few frames after the new game to compare");
    if (!sameBoardPart(first.pixels, later->pixels, origin, scale)) {
        const QString prefix = args[6] + "-";
        first.pixels.save(prefix + "first.png");
        later->pixels.save(prefix + "later.png");
        return fail("the first frame after the title is not the new board (kept as " + prefix +
                    "first.png and " + prefix + "later.png)");
    }
    return 0;
}

int GrabArea(int argc, char** argv, const QStringList& args) {
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 means the whole screen, so window frames are included. A missing screen yields a
    // null pixmap and takes the same failure path as a failed grab.
    const QPixmap shot = screen ? screen->grabWindow(0, args[0].toInt(), args[1].toInt(),
                                                     args[2].toInt(), args[3].toInt())
                                : QPixmap();
    if (shot.isNull() || !shot.save(args[4], "PNG"))
        return fail("cannot grab that part of the screen");
    return 0;
}

} // namespace plimtok::desktop
