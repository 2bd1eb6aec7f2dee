// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardPixels.h"

namespace plimtok::desktop {

// Compares a screenshot's pixels with known pictures and with a second screenshot, reading the
// board from origin_. The shot is converted to 32-bit RGB once, so whole rows can be read as QRgb
// values. locateByTitle or setOrigin must place origin_ first. The two pixel-counting methods read
// without a bounds check, so boardFits has to hold before they are called.
BoardPixels::BoardPixels(const QImage& shot, int scale)
    : shot_(shot.convertToFormat(QImage::Format_RGB32)), scale_(scale),
      origin_(BoardLeft * scale, 0) {}

QImage BoardPixels::enlarged(const QImage& picture) const {
    QImage plain = picture.convertToFormat(QImage::Format_RGB32);
    if (scale_ == 1)
        return plain;
    return plain.scaled(plain.size() * scale_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool BoardPixels::showsAt(QPoint topLeft, const QImage& picture, bool skipArrow) const {
    if (!shot_.rect().contains(QRect(topLeft, picture.size())))
        return false;
    // The rectangle is in board coordinates, so skipArrow only makes sense when topLeft is the
    // board's corner. At scale 2 it covers x 128 to 287 and y 96 to 155.
    const QRect arrow(ArrowLeft * scale_, ArrowTop * scale_, ArrowWidth * scale_,
                      ArrowHeight * scale_);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* shown =
            reinterpret_cast<const QRgb*>(shot_.constScanLine(topLeft.y() + y)) + topLeft.x();
        for (int x = 0; x < picture.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is masked out.
            if (((row[x] ^ shown[x]) & 0xFFFFFF) == 0)
                continue;
            if (skipArrow && arrow.contains(x, y))
                continue;
            return false;
        }
    }
    return true;
}

bool BoardPixels::boardFits() const {
    return shot_.rect().contains(QRect(origin_, QSize(BoardWidth, BoardHeight) * scale_));
}

std::optional<QPoint> BoardPixels::locateByTitle(const QImage& title) {
    const QImage picture = enlarged(title).copy(0, 0, BoardWidth * scale_, BoardHeight * scale_);
    // Only the top is searched, the left edge being fixed. The first match from above wins, and
    // without a match origin_ keeps its old value.
    for (int top = 0; top + picture.height() <= shot_.height(); ++top) {
        const QPoint place(BoardLeft * scale_, top);
        if (showsAt(place, picture, true)) {
            origin_ = place;
            return place;
        }
    }
    return std::nullopt;
}

std::vector<QPoint> BoardPixels::cellsShowing(const QImage& picture) const {
    const QImage cell = enlarged(picture);
    const int step = CellPixels * scale_;
    std::vector<QPoint> cells;
    // 20 rows of 30 columns, listed row by row. At scale 2 the cell (3, 4) is read 180 pixels
    // right of and 240 below the origin.
    for (int row = 0; row < BoardHeight / CellPixels; ++row)
        for (int col = 0; col < BoardWidth / CellPixels; ++col)
            if (showsAt(origin_ + QPoint(col * step, row * step), cell, false))
                cells.emplace_back(col, row);
    return cells;
}

long BoardPixels::colouredPixels() const {
    long coloured = 0;
    for (int y = 0; y < BoardHeight * scale_; ++y) {
        for (int x = 0; x < BoardWidth * scale_; ++x) {
            const QRgb pixel = at(origin_.x() + x, origin_.y() + y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                ++coloured;
        }
    }
    return coloured;
}

double BoardPixels::shareDifferingFrom(const BoardPixels& other) const {
    long differing = 0;
    // Both shots are walked with this object's scale_, so the other must have the same scale.
    const long total = long(BoardWidth) * BoardHeight * scale_ * scale_;
    for (int y = 0; y < BoardHeight * scale_; ++y)
        for (int x = 0; x < BoardWidth * scale_; ++x)
            if (at(origin_.x() + x, origin_.y() + y) !=
                other.at(other.origin_.x() + x, other.origin_.y() + y))
                ++differing;
    return double(differing) / double(total);
}

} // namespace plimtok::desktop
