// SPDX-License-Identifier: GPL-3.0-or-later
// Broken and vanishing picture files during a running game in the real
// window: a failing frame shows its error once and pauses the game, and the
// arrow resumes it, drawing again as soon as the file is good.

#include "BmpFixture.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// The board's empty sky, the picture nearly every cell is drawn from.
const QString Sky = "nebo.bmp";
const QRgb Magenta = qRgb(255, 0, 255);

QByteArray GoodPicture() {
    const std::vector<std::uint8_t> bytes = solidBmp(30, 30, qRgb(10, 20, 30));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

void SetLittleEndian32(QByteArray& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A header claiming 100,000 x 100,000 pixels of 24 bits: 30 GB of pixels.
QByteArray HugeHeader(std::int32_t height) {
    QByteArray bytes = GoodPicture().left(54);
    SetLittleEndian32(bytes, 18, 100'000);
    SetLittleEndian32(bytes, 22, static_cast<std::uint32_t>(height));
    SetLittleEndian32(bytes, 34, 0); // no image size: it must be worked out
    return bytes + QByteArray(4096, '\x7f');
}

long PeakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int OpenMessageBoxes() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
    return open;
}

// Whether every empty cell of the board shows `color`; false on a board
// without empty cells, which a game never has.
bool EmptyCellsShow(MainWindow& form, QRgb color) {
    int empty = 0;
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 30; ++col) {
            if (form.game.state.cell(row, col) != CellEmpty)
                continue;
            ++empty;
            if (form.boardView->picture().pixel(30 * col + 15, 30 * row + 15) != color)
                return false;
        }
    }
    return empty > 0;
}

void StartGame(MainWindow& form, std::uint8_t level) {
    form.show();
    form.game.state.PlayerName = "Ann";
    form.game.state.Level = level;
    form.newGameAction->trigger();
}

} // namespace

class PictureFaultTest : public WindowTest {
    Q_OBJECT

  private slots:
    void aBrokenPictureShowsOneBoxAndPausesTheGame_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("box");
        const QString invalid = "Bitmap image is not valid.";
        const QByteArray good = GoodPicture();
        QTest::newRow("zero-size file") << QByteArray() << invalid;
        QTest::newRow("only the signature") << good.left(2) << invalid;
        QTest::newRow("only the file header") << good.left(14) << invalid;
        QTest::newRow("cut inside the info header") << good.left(30) << invalid;
        QTest::newRow("cut inside the pixels") << good.left(54 + 100) << invalid;
        QTest::newRow("100000 x 100000 header") << HugeHeader(100'000) << invalid;
        QTest::newRow("100000 x 100000 header, top-down") << HugeHeader(-100'000) << invalid;
        // Made sparse below: the header is followed by a file as large as it claims.
        QTest::newRow("100000 x 100000 header, 30 GB file") << HugeHeader(100'000) << invalid;
        QTest::newRow("a directory") << QByteArray() << "Cannot open file nebo.bmp.";
    }
    void aBrokenPictureShowsOneBoxAndPausesTheGame() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, box);
        GameFolder folder;
        MainWindow form;
        StartGame(form, 1);
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{0});

        QVERIFY(QFile::remove(Sky));
        const QString row = QTest::currentDataTag();
        if (row == "a directory") {
            QVERIFY(QDir().mkdir(Sky));
        } else {
            QFile file(Sky);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
            if (row.endsWith("30 GB file"))
                QVERIFY(file.resize(54 + 100'000LL * 100'000 * 3));
        }
        GameState& state = form.game.state;
        state.TimeLeft = 4321;
        const long peakBefore = PeakResidentKilobytes();
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        const long grownKilobytes = PeakResidentKilobytes() - peakBefore;

        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, box);
        QVERIFY2(grownKilobytes < 256L * 1024,
                 qPrintable(QString("%1 kB more").arg(grownKilobytes)));
        // Paused as "Прервать" leaves it; the fields show the game's values.
        const auto isPaused = [&] {
            return !state.GameOver && !form.redrawTimer->isEnabled() &&
                   !form.tickTimer->isEnabled() && form.titleView->isVisible();
        };
        QVERIFY(isPaused());
        QCOMPARE(form.timeField->text(), QString("4321"));

        // Resumed while the file stays bad: one box more, paused again; no
        // frame draws the picture the file held before it went bad.
        answerer.then(ModalAnswerer::ok());
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(form.redrawTimer->isEnabled());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QCOMPARE(answerer.seen[1].text, box);
        QVERIFY(isPaused());

        // With a good file the arrow resumes the game, which draws it.
        if (row == "a directory")
            QVERIFY(QDir().rmdir(Sky));
        writeFile(Sky, solidBmp(30, 30, Magenta));
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QVERIFY(form.redrawTimer->isEnabled() && form.tickTimer->isEnabled());
        QCOMPARE(form.timeField->text(), QString::number(state.TimeLeft));
        QVERIFY(EmptyCellsShow(form, Magenta));
    }

    // The sky picture disappears under a running game and comes back later,
    // with real timers: one box, and nothing ticks behind it or after it
    // until the player resumes; a resume while it is still missing shows
    // one box more.
    void aPictureRemovedDuringAGameShowsOneBoxAndTheArrowResumesWhenItIsBack() {
        GameFolder folder;
        MainWindow form;
        StartGame(form, 50); // a tick every 500 ms
        GameState& state = form.game.state;
        int mostBoxesOpen = 0;
        QTimer boxCounter;
        QObject::connect(&boxCounter, &QTimer::timeout,
                         [&] { mostBoxesOpen = std::max(mostBoxesOpen, OpenMessageBoxes()); });
        boxCounter.start(2);
        int timeAtBox = 0;
        answerer.onOpen = [&](QWidget*) {
            timeAtBox = state.TimeLeft;
            QTest::qWait(700); // frames and ticks would fall due meanwhile
        };
        answerer.then(ModalAnswerer::ok()).then(ModalAnswerer::ok());
        QTest::qWait(300);
        QCOMPARE(answerer.seen.size(), std::size_t{0});

        QVERIFY(QFile::rename(Sky, "nebo.bmp.away"));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t{1}, 20'000);
        QTest::qWait(600);
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(state.TimeLeft, timeAtBox);
        QVERIFY(!form.redrawTimer->isEnabled() && !form.tickTimer->isEnabled());

        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), std::size_t{2}, 20'000);
        QTest::qWait(600);
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        for (const auto& seen : answerer.seen)
            QCOMPARE(seen.text, QString("Cannot open file nebo.bmp."));
        QCOMPARE(mostBoxesOpen, 1);
        QVERIFY(answerer.unexpected.isEmpty());

        writeFile(Sky, solidBmp(30, 30, Magenta));
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(state.TimeLeft < timeAtBox);
        QVERIFY(!state.GameOver);
        QVERIFY(form.redrawTimer->isEnabled() && form.tickTimer->isEnabled());
        QTRY_COMPARE(form.timeField->text(), QString::number(state.TimeLeft));
        form.tickTimer->setEnabled(false);
        emit form.redrawTimer->timeout();
        QVERIFY(EmptyCellsShow(form, Magenta));
    }
};

QTEST_MAIN(PictureFaultTest)
#include "PictureFaultTest.moc"
