#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {
// A running game with the piece at (row, col) on an otherwise empty board.
void startGameWithPieceAt(MainWindow& form, int row, int col) {
    form.game().state.PlayerName = "Ann";
    form.parts().newGameAction->trigger();
    auto& state = form.game().state;
    state.Board.fill(CellEmpty);
    state.PlayerRow = static_cast<std::int16_t>(row);
    state.PlayerCol = static_cast<std::int16_t>(col);
    state.cell(row, col) = CellPlayer;
}
} // namespace

// Losing, crashing and winning, as the window shows them.
class PlayInTheWindowTest : public WindowTest {
    Q_OBJECT

  private slots:
    void aCrashShowsTheExplosionBeforeTheLossBox() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 0, 4);
        form.game().state.cell(0, 5) = CellEnemy;
        bool explosionShown = false;
        QPoint explosionAt;
        answerer.onOpen = [&](QWidget*) {
            explosionShown = form.parts().explosionLayer->isShowingExplosion();
            explosionAt = form.parts().explosionLayer->explosionTopLeft();
        };
        answerer.then(ModalAnswerer::ok());
        emit form.parts().tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Вы проиграли"));
        QVERIFY(explosionShown);
        // 30 pixels left of and above the piece's cell, clipped at row 0.
        QCOMPARE(explosionAt, QPoint(30 * 4 + 50, -30));
        QVERIFY(form.game().state.GameOver);
        QVERIFY(form.parts().titleView->isVisible());
        QVERIFY(!form.parts().redrawTimer->isEnabled());
    }

    void aCrashWithoutItsPictureLeavesTheGamePausedAndTheArrowResumesIt() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 7, 2);
        form.game().state.cell(7, 3) = CellEnemy;
        QFile::remove("boom.bmp");
        answerer.then(ModalAnswerer::ok());
        const int timeBefore = form.game().state.TimeLeft;
        emit form.parts().tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString("Cannot open file boom.bmp."));
        QVERIFY(!form.game().state.GameOver);
        QVERIFY(!form.parts().redrawTimer->isEnabled() && !form.parts().tickTimer->isEnabled());
        QVERIFY(form.parts().titleView->isHidden());
        QCOMPARE(form.game().state.TimeLeft, timeBefore); // the rest of the tick was skipped
        QTest::mouseClick(form.parts().startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(form.parts().redrawTimer->isEnabled() && form.parts().tickTimer->isEnabled());
    }

    void aFrameWithAMissingPictureShowsOneErrorAndTheGameGoesOn() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        QVERIFY(QFile::rename("pl.bmp", "pl.bmp.away"));
        answerer.onOpen = [&](QWidget*) { QTest::qWait(200); }; // frames keep failing meanwhile
        answerer.then(ModalAnswerer::ok());
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString("Cannot open file pl.bmp."));
        QVERIFY(form.parts().redrawTimer->isEnabled());
        QVERIFY(QFile::rename("pl.bmp.away", "pl.bmp"));
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(form.parts().scoreField->text(), QString("0"));
    }

    void aWinCongratulatesRaisesTheLevelAndShowsTheTitle() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game().state.StarsLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Вы победили!!"));
        QCOMPARE(form.game().state.Score, std::int16_t{1});
        QCOMPARE(form.game().state.Level, std::uint8_t{2});
        QVERIFY(form.game().state.GameOver);
        QVERIFY(form.parts().titleView->isVisible());
    }

    void theFinalVictorySavesALineWithTheOldPassMark() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game().state.Level = 60;
        form.game().state.Score = 300;
        form.game().state.StarsLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QString::fromUtf8("Победа!!!"));
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Сохранить результат?"));
        const auto lines = folder.ratingLines();
        QCOMPARE(lines.size(), std::size_t{1});
        const QString line = QString::fromStdString(lines[0]);
        QVERIFY2(line.startsWith(QString::fromUtf8("Имя:Ann Дата:")), qPrintable(line));
        QVERIFY2(line.endsWith(QString::fromUtf8(" не прошел, не жулил! Счет:300 Сложность:60")),
                 qPrintable(line));
        QCOMPARE(form.game().state.PassMark, std::string("Прошел!"));
        QCOMPARE(form.game().state.Score, std::int16_t{360});
        QCOMPARE(form.game().state.Level, std::uint8_t{61});
    }

    void aFailedSaveLeavesTheGamePausedAndTheNextRedrawTriesAgain() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game().state.Level = 51;
        form.game().state.Score = 200;
        form.game().state.StarsLeft = 0;
        QFile::remove("Rating.dat");
        QVERIFY(QDir().mkdir("Rating.dat"));
        answerer.then(ModalAnswerer::ok()).then(ModalAnswerer::ok());
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QVERIFY2(answerer.seen[1].text.startsWith("Cannot open file Rating.dat"),
                 qPrintable(answerer.seen[1].text));
        QVERIFY(!form.game().state.GameOver);
        QVERIFY(form.parts().titleView->isHidden());
        QCOMPARE(form.game().state.PassMark, std::string("не прошел,"));
        QCOMPARE(form.game().state.Level, std::uint8_t{51});

        QVERIFY(QDir().rmdir("Rating.dat"));
        QTest::mouseClick(form.parts().startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        answerer.then(ModalAnswerer::ok());
        emit form.parts().redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{3});
        QCOMPARE(folder.ratingLines().size(), std::size_t{1});
        QVERIFY(form.game().state.GameOver);
        QCOMPARE(form.game().state.Level, std::uint8_t{52});
    }
};

QTEST_MAIN(PlayInTheWindowTest)
#include "PlayInTheWindowTest.moc"
