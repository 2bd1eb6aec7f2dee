// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawnCells.h"
#include "ExplosionLayer.h"
#include "FramePictures.h"
#include "GameState.h"
#include "PictureSet.h"
#include "PictureView.h"
#include "ScreenGeometry.h"

#include <QLineEdit>
#include <QRect>

#include <array>
#include <cstddef>
#include <string>

namespace plimtok {

// What the player sees of the game: the board painted cell by cell from the
// picture files, the four status fields, the title picture over the board
// and the explosion.
class BoardDisplay {
  public:
    // Where the board lies in the window's client area (ScreenGeometry.h).
    static constexpr QRect BoardRect{BoardLeft, BoardTop, BoardWidth, BoardHeight};
    static_assert(BoardWidth == BoardCols * CellPixels && BoardHeight == BoardRows * CellPixels);

    struct StatusFields {
        QLineEdit& level; // Edit1
        QLineEdit& score; // Edit2
        QLineEdit& time;  // Edit4
        QLineEdit& stars; // LabeledEdit1
    };

    // `board` is the board area, `title` the title picture over
    // it, `arrow` the start arrow above both.
    BoardDisplay(PictureView& board, PictureView& title, PictureView& arrow,
                 ExplosionLayer& explosion, StatusFields fields);

    // Which picture set is shown; switching takes effect for the cells at
    // the next frame and for the title at the next showTitle().
    int GraphicsMode = StandardGraphics;
    void switchPictureSet();

    // The folder the pictures are read from: by default none, the current
    // directory, as the game reads them. A watcher points it at the game
    // folder instead of changing the process's current directory.
    void setPictureFolder(const std::string& folder);

    // One redraw: every cell from its picture file, then the status fields.
    // A picture that cannot be read ends the frame at its first cell, with
    // the cells before it drawn and the status fields left as they were.
    void drawFrame(const GameState& state);

    // Reads the title picture of the current set from disk and shows it over
    // the board. On failure the title stays as it was.
    void showTitle();
    void hideTitle();
    // Draws the board of a game just set up, then hides the title over it.
    void hideTitleOverNewBoard(const GameState& state);

    // Reads "boom.bmp" and draws it centred on the board's cell (row, col),
    // reaching one cell beyond it on every side.
    void drawExplosion(int row, int col);

  private:
    // Codes 0 to 5 have a slot; 4 and anything above have no picture.
    static constexpr std::size_t CodeSlots = 6;
    static constexpr int NoCellFiles = -1;

    // A cell picture of one frame, looked at once rather than at every cell
    // it is drawn in.
    struct CellPicture {
        const QImage* image = nullptr;
        qint64 key = 0;
        // Set for an opaque picture of exactly one cell in the surface's own
        // format, which is copied rather than painted.
        const uchar* wholeCellBits = nullptr;
        qsizetype stride = 0;
    };

    CellPicture lookAt(const QImage& picture, bool copiesCells) const;
    // The file of each cell code in the current set and folder, named again
    // only when either changes.
    const std::array<std::string, CodeSlots>& cellFiles();
    std::string inPictureFolder(const std::string& fileName) const;

    PictureView& board_;
    PictureView& title_;
    PictureView& arrow_;
    ExplosionLayer& explosion_;
    StatusFields fields_;
    FramePictures pictures_;
    DrawnCells drawn_; // the board's cells as the frames left them
    // The picture the last drawn cell used; a cell code without a picture
    // repeats it.
    QImage cellPicture_;
    std::string pictureFolder_;
    std::array<std::string, CodeSlots> cellFiles_;
    int cellFilesMode_ = NoCellFiles;
};

} // namespace plimtok
