// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardDisplay.h"
#include "BmpFixture.h"
#include "PlatformError.h"
#include "RedrawCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace plimtok;
using namespace plimtok::test;

namespace {
// Runs a BoardDisplay on real widgets and checks it by reading pixels and field texts back. Each
// test starts in a fresh scratch folder made the current directory, so the bare picture names
// resolve to the flat-colour bitmaps written there. A test then changes the GameState, the picture
// files or GraphicsMode, calls the display, and compares a sampled pixel with the colour its file
// was filled with. The widgets, the state and the current directory are shared by the tests, so
// init and cleanup must rebuild and undo them around each one.
const QRgb Sky = qRgb(0, 0, 90);
const QRgb Piece = qRgb(220, 30, 30);
const QRgb Enemy = qRgb(30, 200, 30);
const QRgb Shot = qRgb(240, 240, 0);
const QRgb Star = qRgb(255, 255, 255);
const QRgb Title = qRgb(70, 0, 70);
const QRgb Boom = qRgb(255, 128, 0);
// The whole CB set shares this colour, so a grey pixel shows which set was read, but not which
// picture of the set.
const QRgb Grey = qRgb(100, 100, 100);
} // namespace

// The board area, title, arrow and status fields of a window, in a scratch
// folder holding a full set of small pictures.
class BoardDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // The current directory belongs to the whole process, so it is kept here to be restored after
    // each test.
    QString previousFolder;
    QWidget window;
    // The window owns these widgets as their parent. The pointers dangle from cleanup until the
    // next init makes new ones.
    PictureView* board = nullptr;
    PictureView* title = nullptr;
    PictureView* arrow = nullptr;
    ExplosionLayer* explosion = nullptr;
    QLineEdit *level = nullptr, *score = nullptr, *time = nullptr, *stars = nullptr;
    std::unique_ptr<BoardDisplay> display;
    GameState state;

    void writePicture(const char* name, QRgb color, int size = 30) {
        writeFile(name, solidBmp(size, size, color));
    }
    // Column gives x and row gives y, in cells of 30 pixels; the default offsets sample the
    // middle. Cell (19, 29) with offsets 29, 29 reads pixel (899, 599), the last one of a 900 x
    // 600 board.
    QRgb cellPixel(int row, int col, int dx = 15, int dy = 15) const {
        return board->picture().pixel(col * 30 + dx, row * 30 + dy);
    }

  private slots:
    void init() {
        previousFolder = QDir::currentPath();
        folder = std::make_unique<QTemporaryDir>();
        // Must precede the first write, because the picture names carry no folder.
        QVERIFY(QDir::setCurrent(folder->path()));
        writePicture("nebo.bmp", Sky);
        writePicture("pl.bmp", Piece);
        writePicture("vr.bmp", Enemy);
        writePicture("vis.bmp", Shot);
        writePicture("bon.bmp", Star);
        for (const char* name : {"neboCB.bmp", "plCB.bmp", "vrCB.bmp", "visCB.bmp", "bonCB.bmp"})
            writePicture(name, Grey);
        writeFile("begin.bmp", solidBmp(900, 600, Title));
        writeFile("beginCB.bmp", solidBmp(900, 600, Grey));
        writeFile("boom.bmp", solidBmp(90, 90, Boom));

        board = new PictureView(&window);
        title = new PictureView(&window);
        arrow = new PictureView(&window);
        explosion = new ExplosionLayer(&window);
        level = new QLineEdit("Edit1", &window);
        score = new QLineEdit("Edit2", &window);
        time = new QLineEdit(&window);
        stars = new QLineEdit(&window);
        display = std::make_unique<BoardDisplay>(
            *board, *title, *arrow, *explosion,
            BoardDisplay::StatusFields{*level, *score, *time, *stars});
        // One test object serves all tests, so cells set by an earlier test would otherwise still
        // be on the board.
        state = GameState();
    }
    void cleanup() {
        // The display was built from the widgets, so it goes before they do.
        display.reset();
        // Deleting a widget deletes its own children, so only direct children are listed; a
        // recursive list would delete the nested ones twice.
        qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        // Leaves the scratch folder before it is deleted.
        QDir::setCurrent(previousFolder);
        folder.reset();
    }

    void aFramePaintsEveryCellFromItsPictureAndThenTheFields() {
        state.cell(0, 0) = CellPlayer;
        state.cell(19, 29) = CellEnemy;
        state.cell(1, 2) = CellShot;
        state.cell(2, 3) = CellStar;
        state.Score = -12;
        state.TimeLeft = 61;
        // 200 here and 255 below would come out as -56 and -1 if a signed 8-bit value were
        // formatted on the way to the fields.
        state.Level = 200;
        state.StarsLeft = 255;
        display->drawFrame(state);
        QCOMPARE(cellPixel(0, 0), Piece);
        QCOMPARE(cellPixel(19, 29, 29, 29), Enemy);
        QCOMPARE(cellPixel(1, 2), Shot);
        QCOMPARE(cellPixel(2, 3), Star);
        QCOMPARE(cellPixel(10, 10), Sky);
        QCOMPARE(score->text(), QString("-12"));
        QCOMPARE(time->text(), QString("61"));
        QCOMPARE(level->text(), QString("200"));
        QCOMPARE(stars->text(), QString("255"));
        QVERIFY2(!arrow->pictureShown(), "the board covers the start arrow while frames are drawn");
    }

    void theBlackAndWhiteSetReadsTheCbFiles() {
        state.cell(4, 4) = CellEnemy;
        display->GraphicsMode = AlternateGraphics;
        // With the colour picture gone, a display that still opened it would fail instead of
        // drawing grey.
        QFile::remove("vr.bmp");
        display->drawFrame(state);
        QCOMPARE(cellPixel(4, 4), Grey);
        QCOMPARE(cellPixel(0, 0), Grey);
    }

    void aFileReplacedBetweenFramesShowsAtTheNextFrame() {
        display->drawFrame(state);
        QCOMPARE(cellPixel(5, 5), Sky);
        // Same size, same second: only the bytes tell the pictures apart.
        writePicture("nebo.bmp", qRgb(1, 2, 3));
        display->drawFrame(state);
        QCOMPARE(cellPixel(5, 5), qRgb(1, 2, 3));
    }

    void aMissingPictureStopsTheFrameAtItsFirstCell_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        // A null array leaves the file deleted, while a non-null one is written in its place; the
        // test tells the rows apart with isNull().
        QTest::newRow("missing") << QByteArray() << "Cannot open file bon.bmp";
        QTest::newRow("not a bitmap") << QByteArray("not a picture") << "Bitmap image is not valid";
    }
    void aMissingPictureStopsTheFrameAtItsFirstCell() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        display->drawFrame(state); // everything sky, fields filled
        state.Score = 77;
        state.cell(10, 10) = CellStar;
        // Cells are painted row by row: this one is number 299 counting from 0, the star is 310
        // and the piece at (10, 11) is 311, so the two pieces lie on either side of the failure.
        state.cell(9, 29) = CellPlayer;
        state.cell(10, 11) = CellPlayer;
        QFile::remove("bon.bmp");
        if (!contents.isNull()) {
            QFile file("bon.bmp");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        try {
            display->drawFrame(state);
            QFAIL("the frame went through without its star picture");
        } catch (const PlatformError& error) {
            QCOMPARE(QString(error.what()), message);
        }
        QCOMPARE(cellPixel(9, 29), Piece);     // drawn before the failing cell
        QCOMPARE(cellPixel(10, 11), Sky);      // after it: still the last frame
        QCOMPARE(score->text(), QString("0")); // the fields were skipped

        // Once the file is back, the next frame goes through.
        writePicture("bon.bmp", Star);
        display->drawFrame(state);
        QCOMPARE(cellPixel(10, 10), Star);
        QCOMPARE(cellPixel(10, 11), Piece);
        QCOMPARE(score->text(), QString("77"));
    }

    // Frames that leave unchanged cells alone must give the very board that
    // painting every cell would, through ticks, a switch of picture sets,
    // pictures that grow and shrink, and paint laid over the board.
    void theRedrawLeavesTheBoardAsPaintingEveryCellWould() {
        // An empty string means the boards agreed; otherwise the text becomes the failure message.
        const std::string failure = bench::checkRedrawAgainstEveryCellPainting();
        QVERIFY2(failure.empty(), failure.c_str());
    }

    void aSmallPictureLeavesTheRestOfItsCellAsItWas() {
        display->drawFrame(state);
        // A 10 x 10 picture covers offsets 0 to 9 of the cell, so (5, 5) changes and (20, 20)
        // keeps the earlier sky.
        writePicture("nebo.bmp", qRgb(9, 9, 9), 10);
        display->drawFrame(state);
        QCOMPARE(cellPixel(3, 3, 5, 5), qRgb(9, 9, 9));
        QCOMPARE(cellPixel(3, 3, 20, 20), Sky);
    }

    void theTitleComesFromTheFileOfTheCurrentSet() {
        title->hide();
        display->showTitle();
        // The window itself is never shown, so isVisible() would be false for its children
        // whatever the display did. isHidden() reports the widget's own hidden flag.
        QVERIFY(!title->isHidden());
        QVERIFY(arrow->pictureShown());
        QCOMPARE(title->picture().pixel(450, 300), Title);
        display->GraphicsMode = AlternateGraphics;
        display->showTitle();
        QCOMPARE(title->picture().pixel(450, 300), Grey);
    }

    void aTitleThatCannotBeReadLeavesTheTitleAsItWas() {
        display->showTitle();
        // Hiding after one good showing gives the failed call two things it must not disturb: the
        // hidden flag and the old picture.
        display->hideTitle();
        QFile::remove("begin.bmp");
        QVERIFY_THROWS_EXCEPTION(PlatformError, display->showTitle());
        QVERIFY(title->isHidden());
        QCOMPARE(title->picture().pixel(0, 0), Title);
    }

    // 30 pixels left of and above the cell, so the 90 x 90 picture is
    // centred on it; the board starts 80 pixels from the client area's left.
    void theExplosionIsCentredOnItsCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QPoint>("topLeft");
        // x is 80 + 30 * col - 30 and y is 30 * row - 30, so row 13, column 3 gives 80 + 90 - 30 =
        // 140 and 390 - 30 = 360.
        QTest::newRow("first deal's piece") << 13 << 3 << QPoint(140, 360);
        QTest::newRow("top left, above the client area") << 0 << 0 << QPoint(50, -30);
        QTest::newRow("bottom right") << 19 << 28 << QPoint(890, 540);
        QTest::newRow("row 1") << 1 << 10 << QPoint(350, 0);
    }
    void theExplosionIsCentredOnItsCell() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QPoint, topLeft);
        display->drawExplosion(row, col);
        QVERIFY(explosion->isShowingExplosion());
        QCOMPARE(explosion->explosionTopLeft(), topLeft);
    }

    void theExplosionIsReadFromBoomBmp() {
        display->drawExplosion(6, 2);
        QVERIFY(explosion->isShowingExplosion());
        QCOMPARE(explosion->explosionTopLeft(), QPoint(110, 150));
        // Hiding the title also ends an explosion that is showing.
        display->hideTitle();
        QVERIFY(!explosion->isShowingExplosion());

        QFile::remove("boom.bmp");
        try {
            display->drawExplosion(0, 0);
            QFAIL("an explosion without its picture");
        } catch (const PlatformError& error) {
            QCOMPARE(QString(error.what()), QString("Cannot open file boom.bmp"));
        }
    }

    void aDirectoryInAPicturesPlaceCannotBeOpened() {
        // The name has to be free first, since mkdir fails where a file already exists.
        QFile::remove("nebo.bmp");
        QVERIFY(QDir().mkdir("nebo.bmp"));
        QVERIFY_THROWS_EXCEPTION(PlatformError, display->drawFrame(state));
    }

    // A never-ending device in the sky's place fails the frame at its first
    // cell as an invalid bitmap, and the next frame with the file back draws.
    void aDeviceInAPicturesPlaceFailsTheFrameAsAnInvalidBitmap() {
        QFile::remove("nebo.bmp");
        QVERIFY(QFile::link("/dev/zero", "nebo.bmp"));
        try {
            display->drawFrame(state);
            QFAIL("a frame drew its sky from /dev/zero");
        } catch (const PlatformError& error) {
            QCOMPARE(QString(error.what()), QString("Bitmap image is not valid"));
        }
        // The link must go before the picture is written, or the write would follow it into the
        // device and leave no bitmap behind.
        QFile::remove("nebo.bmp");
        writePicture("nebo.bmp", Sky);
        display->drawFrame(state);
        QCOMPARE(cellPixel(7, 7), Sky);
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(BoardDisplayTest)
#include "BoardDisplayTest.moc"
