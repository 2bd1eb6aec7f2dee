#include "BoardDisplay.h"

#include "BmpDecoder.h"
#include "PictureFile.h"

#include <QPainter>

#include <array>

namespace plimtok {

namespace {
constexpr int CellPixels = 30;
constexpr int BoardLeft = 80;
// Codes 0 to 5 have a slot; 4 and anything above have no picture.
constexpr std::size_t CodeSlots = 6;

QImage readPicture(const std::string& fileName)
{
    std::vector<std::uint8_t> bytes;
    ReadPictureFile(fileName, bytes);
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
// Most frames change no field; an unchanged one is not touched.
void showNumber(QLineEdit& field, int value)
{
    const QString text = QString::number(value);
    if (field.text() != text)
        field.setText(text);
}
} // namespace

BoardDisplay::BoardDisplay(PictureView& board, PictureView& title, PictureView& arrow,
                           ExplosionLayer& explosion, StatusFields fields)
    : board_(board), title_(title), arrow_(arrow), explosion_(explosion), fields_(fields)
{
    if (board_.picture().isNull()) {
        QImage surface(BoardCols * CellPixels, BoardRows * CellPixels, QImage::Format_RGB32);
        surface.fill(board_.palette().color(QPalette::Window));
        board_.setPicture(surface);
    }
}

void BoardDisplay::drawFrame(const GameState& state)
{
    pictures_.beginFrame();
    std::array<const QImage*, CodeSlots> pictureOfCode{};
    std::array<std::string, CodeSlots> fileOfCode;
    for (std::size_t code = 0; code < CodeSlots; ++code)
        fileOfCode[code] = CellPictureName(static_cast<std::uint8_t>(code), GraphicsMode);

    // The board now covers the start arrow, which still takes its clicks.
    arrow_.setPictureShown(false);
    UpdateOnExit repaint(board_);
    QPainter painter(&board_.picture());
    const QImage* current = cellPicture_.isNull() ? nullptr : &cellPicture_;
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            const std::uint8_t code = state.cell(row, col);
            if (code < CodeSlots && !fileOfCode[code].empty()) {
                if (!pictureOfCode[code])
                    pictureOfCode[code] = &pictures_.picture(fileOfCode[code]);
                current = pictureOfCode[code];
            }
            if (current)
                painter.drawImage(QPoint(col * CellPixels, row * CellPixels), *current);
        }
    }
    painter.end();
    if (current)
        cellPicture_ = *current;

    showNumber(fields_.score, state.Score);
    showNumber(fields_.time, state.TimeLeft);
    showNumber(fields_.level, state.Level);
    showNumber(fields_.stars, state.StarsLeft);
}

void BoardDisplay::showTitle()
{
    title_.setPicture(readPicture(TitlePictureName(GraphicsMode)));
    title_.show();
    arrow_.setPictureShown(true);
    explosion_.clear();
}

void BoardDisplay::hideTitle()
{
    title_.hide();
    explosion_.clear();
}

void BoardDisplay::drawExplosion(int x, int y)
{
    explosion_.showExplosion(readPicture(ExplosionPictureName), QPoint(x, y));
}

} // namespace plimtok
