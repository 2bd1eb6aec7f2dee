// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>

#include <optional>
#include <vector>

namespace plimtok::desktop {

// Reads the board out of a screenshot of the main window. The board is the
// 900 x 600 area at client (80, 0); the client area starts below the menu
// bar, whose height depends on the font, so the board's top is found by
// looking for a known picture. On a scaled screen every logical pixel is a
// scale x scale square.
class BoardPixels {
  public:
    BoardPixels(const QImage& shot, int scale);

    // Finds the board by the title picture covering it, which must match
    // pixel for pixel (after nearest-neighbour enlargement) everywhere but
    // under the start arrow. Remembers and returns the board's top-left.
    std::optional<QPoint> locateByTitle(const QImage& title);
    void setOrigin(QPoint origin) { origin_ = origin; }
    // Whether the whole board lies inside the shot.
    bool boardFits() const;

    // The cells, as (column, row), that show exactly this picture.
    std::vector<QPoint> cellsShowing(const QImage& picture) const;
    // Pixels of the board whose red, green and blue are not all equal.
    long colouredPixels() const;
    // The share of the board's pixels that differ from the other shot's.
    double shareDifferingFrom(const BoardPixels& other) const;

    static constexpr int BoardLeft = 80;
    static constexpr int BoardWidth = 900;
    static constexpr int BoardHeight = 600;
    static constexpr int CellPixels = 30;
    // The start arrow, in board coordinates: it lies on the title picture.
    static constexpr int ArrowLeft = 144 - BoardLeft, ArrowTop = 48, ArrowWidth = 80,
                         ArrowHeight = 30;

  private:
    QImage enlarged(const QImage& picture) const;
    bool showsAt(QPoint topLeft, const QImage& picture, bool skipArrow) const;
    QRgb at(int x, int y) const { return shot_.pixel(x, y) & 0xFFFFFF; }

    QImage shot_;
    int scale_;
    QPoint origin_;
};

} // namespace plimtok::desktop
