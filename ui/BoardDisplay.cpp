// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardDisplay.h"

#include "BmpDecoder.h"
#include "FrameOverArrow.h"
#include "PictureFile.h"

#include <QPainter>

#include <array>
#include <cstring>

namespace plimtok {

namespace {
QImage readPicture(const std::string& fileName, PictureKind kind) {
    std::vector<std::uint8_t> bytes;
    readPictureFile(fileName, bytes, kind);
    return BmpDecoder::decode(bytes.data(), bytes.size());
}

// Repaints the board widget when the frame ends, also when a picture failed
// half-way, so the cells drawn before the failure are seen.
class UpdateOnExit {
  public:
    explicit UpdateOnExit(QWidget& widget) : widget_(widget) {}
    ~UpdateOnExit() { widget_.update(); }
    UpdateOnExit(const UpdateOnExit&) = delete;
    UpdateOnExit& operator=(const UpdateOnExit&) = delete;

  private:
    QWidget& widget_;
};

// Draws `picture` at its natural size with its top-left corner at `at`,
// clipped to the surface. Opaque pictures of the surface's own format, the
// ones the decoder makes, are copied line by line: the same pixels a painter
// would give, without its set-up at each of the 600 cells.
void drawPicture(QImage& surface, const QImage& picture, QPoint at) {
    const bool plainCopy = picture.format() == QImage::Format_RGB32 &&
                           surface.format() == QImage::Format_RGB32 &&
                           picture.devicePixelRatio() == 1.0 && surface.devicePixelRatio() == 1.0;
    if (!plainCopy) {
        QPainter painter(&surface);
        painter.drawImage(at, picture);
        return;
    }
    const QRect area = QRect(at, picture.size()).intersected(surface.rect());
    if (area.isEmpty())
        return;
    const std::size_t lineBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    const qsizetype toStride = surface.bytesPerLine();
    const qsizetype fromStride = picture.bytesPerLine();
    uchar* to = surface.bits() + area.top() * toStride + area.left() * qsizetype{sizeof(QRgb)};
    const uchar* from = picture.constBits() + (area.top() - at.y()) * fromStride +
                        (area.left() - at.x()) * qsizetype{sizeof(QRgb)};
    for (int y = area.top(); y <= area.bottom(); ++y, to += toStride, from += fromStride)
        std::memcpy(to, from, lineBytes);
}

// Copies a picture of exactly one cell, in the surface's format, line by
// line: the line's size is known when compiling, so each copy is a few moves
// rather than a call.
void copyWholeCell(const uchar* from, qsizetype fromStride, uchar* surface, qsizetype surfaceStride,
                   int row, int col) {
    constexpr std::size_t LineBytes = std::size_t{CellPixels} * sizeof(QRgb);
    uchar* to = surface + qsizetype{row} * CellPixels * surfaceStride +
                qsizetype{col} * CellPixels * qsizetype{sizeof(QRgb)};
    for (int y = 0; y < CellPixels; ++y, to += surfaceStride, from += fromStride)
        std::memcpy(to, from, LineBytes);
}

// Most frames change no field; an unchanged one is not touched.
void showNumber(QLineEdit& field, int value) {
    const QString text = QString::number(value);
    if (field.text() != text)
        field.setText(text);
}
} // namespace

BoardDisplay::BoardDisplay(PictureView& board, PictureView& title, PictureView& arrow,
                           ExplosionLayer& explosion, StatusFields fields)
    : board_(board), title_(title), arrow_(arrow), explosion_(explosion), fields_(fields),
      drawn_(BoardRows, BoardCols, CellPixels) {
    if (board_.picture().isNull()) {
        QImage surface(BoardCols * CellPixels, BoardRows * CellPixels, QImage::Format_RGB32);
        surface.fill(board_.palette().color(QPalette::Window));
        board_.setPicture(surface);
    }
}

void BoardDisplay::drawFrame(const GameState& state) {
    pictures_.beginFrame();
    const std::array<std::string, CodeSlots>& fileOfCode = cellFiles();
    std::array<CellPicture, CodeSlots> pictureOfCode{};

    // A frame drawn whole covers the start arrow, which still takes its clicks.
    FrameOverArrow coverArrow(arrow_);
    UpdateOnExit repaint(board_);
    QImage& surface = board_.picture();
    drawn_.beginFrame(surface);
    const bool copiesCells = surface.format() == QImage::Format_RGB32 &&
                             surface.devicePixelRatio() == 1.0 && surface.width() >= BoardWidth &&
                             surface.height() >= BoardHeight;
    const qsizetype surfaceStride = surface.bytesPerLine();
    // Asked for once, at the first cell copied, rather than at every cell:
    // bits() checks each time whether the surface must be detached.
    uchar* surfaceBits = nullptr;

    CellPicture carried; // the last frame's last picture, for codes without one
    if (!cellPicture_.isNull())
        carried = lookAt(cellPicture_, copiesCells);
    const CellPicture* current = carried.image ? &carried : nullptr;
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            const std::uint8_t code = state.cell(row, col);
            if (code < CodeSlots && !fileOfCode[code].empty()) {
                CellPicture& picture = pictureOfCode[code];
                if (!picture.image)
                    picture = lookAt(pictures_.picture(fileOfCode[code]), copiesCells);
                current = &picture;
            }
            // A cell that already shows this very picture would get the same
            // pixels again: between two ticks that is every cell.
            if (!current || drawn_.shows(row, col, current->key))
                continue;
            if (current->wholeCellBits) {
                if (!surfaceBits)
                    surfaceBits = surface.bits();
                copyWholeCell(current->wholeCellBits, current->stride, surfaceBits, surfaceStride,
                              row, col);
                drawn_.paintedOneCell(row, col, current->key);
            } else {
                drawPicture(surface, *current->image, QPoint(col * CellPixels, row * CellPixels));
                drawn_.painted(row, col, *current->image);
                surfaceBits = nullptr; // after a painter, ask again
            }
        }
    }
    drawn_.endFrame(surface);
    if (current)
        cellPicture_ = *current->image;
    coverArrow.drawn();

    showNumber(fields_.score, state.Score);
    showNumber(fields_.time, state.TimeLeft);
    showNumber(fields_.level, state.Level);
    showNumber(fields_.stars, state.StarsLeft);
}

BoardDisplay::CellPicture BoardDisplay::lookAt(const QImage& picture, bool copiesCells) const {
    CellPicture looked;
    looked.image = &picture;
    looked.key = picture.cacheKey();
    if (copiesCells && picture.format() == QImage::Format_RGB32 && drawn_.coversOneCell(picture)) {
        looked.wholeCellBits = picture.constBits();
        looked.stride = picture.bytesPerLine();
    }
    return looked;
}

const std::array<std::string, BoardDisplay::CodeSlots>& BoardDisplay::cellFiles() {
    if (cellFilesMode_ != GraphicsMode) {
        for (std::size_t code = 0; code < CodeSlots; ++code)
            cellFiles_[code] =
                inPictureFolder(cellPictureName(static_cast<std::uint8_t>(code), GraphicsMode));
        cellFilesMode_ = GraphicsMode;
    }
    return cellFiles_;
}

void BoardDisplay::showTitle() {
    title_.setPicture(
        readPicture(inPictureFolder(titlePictureName(GraphicsMode)), PictureKind::Title));
    title_.show();
    arrow_.setPictureShown(true);
    explosion_.clear();
}

void BoardDisplay::hideTitleOverNewBoard(const GameState& state) {
    // Drawn now, not at the first tick of the redraw timer, so the last
    // game's board never shows for a frame. A picture that fails here fails
    // again at that first frame, which reports it.
    try {
        drawFrame(state);
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): the first frame reports it
    }
    hideTitle();
}

void BoardDisplay::hideTitle() {
    title_.hide();
    explosion_.clear();
}

void BoardDisplay::setPictureFolder(const std::string& folder) {
    pictureFolder_ = folder;
    cellFilesMode_ = NoCellFiles;
}

std::string BoardDisplay::inPictureFolder(const std::string& fileName) const {
    if (pictureFolder_.empty() || fileName.empty())
        return fileName;
    return pictureFolder_ + '/' + fileName;
}

void BoardDisplay::switchPictureSet() {
    GraphicsMode = GraphicsMode == StandardGraphics ? AlternateGraphics : StandardGraphics;
}

void BoardDisplay::drawExplosion(int row, int col) {
    const QPoint topLeft =
        BoardRect.topLeft() + QPoint((col - 1) * CellPixels, (row - 1) * CellPixels);
    explosion_.showExplosion(
        readPicture(inPictureFolder(ExplosionPictureName), PictureKind::Explosion), topLeft);
}

} // namespace plimtok
