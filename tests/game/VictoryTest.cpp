// SPDX-License-Identifier: GPL-3.0-or-later
// Winning a game: the three outcomes by level and score, the order of saving
// and the pass mark, and what a failing save or title leaves behind.

#include "Game.h"
#include "RecordingHost.h"

#include <QTest>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// Sets up games with no stars left, calls CheckVictory and compares the host's calls and the state
// afterwards. Up to level 50 a win is a message; above it the score picks one of two boxes, and
// the answer decides how score and level go on. The calls run stop, message or box, save if
// wanted, title. Pass mark, score and level change after the save, GameOver after the title, and
// the failing cases throw at these points to show what is done by then.
const std::string Won = "message Вы победили!!";
const std::string NotPassed = "не прошел,";
const std::string Passed = "Прошел!";

// The recorded call holds the answer as well as the text, so one string tells both which box came
// up and how it was answered.
std::string easierBox(bool ok) {
    return std::string("ask Вы не набрали 200 очков / Нажмите ок, чтоб облегчить -> ") +
           (ok ? "OK" : "Cancel");
}

std::string finalBox(bool ok) {
    return std::string("ask Победа!!! / Сохранить результат? -> ") + (ok ? "OK" : "Cancel");
}

// Notes the pass mark each saved line would carry.
class SavingHost : public RecordingHost {
  public:
    // Not owned. saveRating reads through it without a null test, so it has to be set before the
    // first save; WinningGame does so.
    const GameState* state = nullptr;
    std::vector<std::string> savedPassMarks;

    void saveRating() override {
        // The base call goes first: when it throws, no pass mark is noted, so the list holds just
        // the saves that went through.
        RecordingHost::saveRating();
        savedPassMarks.push_back(state->PassMark);
    }
};

// host comes before game because members are built in that order and game is given the host. The
// host points back into game, so a copy of this struct would still refer to the original's state.
struct WinningGame {
    SavingHost host;
    Game game{host};

    WinningGame(int level, int score) {
        host.state = &game.state;
        game.state.Level = static_cast<std::uint8_t>(level);
        game.state.Score = static_cast<std::int16_t>(score);
        game.state.StarsLeft = 0;
        game.state.GameOver = false;
    }
};

} // namespace

class VictoryTest : public QObject {
    Q_OBJECT

  private slots:
    void victoryByLevelAndScore_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("answer"); // "OK", "Cancel" or "" for no box
        QTest::addColumn<QString>("box");    // the box call, or the message
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("expectedScore");
        QTest::addColumn<int>("expectedLevel");
        QTest::addColumn<QString>("passMark");

        const QString won = QString::fromStdString(Won);
        const QString easierOk = QString::fromStdString(easierBox(true));
        const QString easierCancel = QString::fromStdString(easierBox(false));
        const QString finalOk = QString::fromStdString(finalBox(true));
        const QString finalCancel = QString::fromStdString(finalBox(false));
        const QString notPassed = QString::fromStdString(NotPassed);
        const QString passed = QString::fromStdString(Passed);

        // The old level is added to the score, then the level rises: 0 + 1 = 1 and level 2.
        QTest::newRow("level 1") << 1 << 0 << "" << won << false << 1 << 2 << notPassed;
        QTest::newRow("level 0") << 0 << 0 << "" << won << false << 0 << 1 << notPassed;
        QTest::newRow("level 50 is not above 50")
            << 50 << 0 << "" << won << false << 50 << 51 << notPassed;
        QTest::newRow("level 50 with a high score")
            << 50 << 500 << "" << won << false << 550 << 51 << notPassed;
        QTest::newRow("level 51, 200 points, save")
            << 51 << 200 << "OK" << finalOk << true << 251 << 52 << passed;
        // Cancel drops the old score before the level is added, so 51 remains; the pass mark is
        // still given.
        QTest::newRow("level 51, 200 points, cancel")
            << 51 << 200 << "Cancel" << finalCancel << false << 51 << 52 << passed;
        // Easier takes 9 off the level first: 51 - 9 = 42, so the score is 199 + 42 = 241 and the
        // level 43.
        QTest::newRow("level 51, 199 points, easier")
            << 51 << 199 << "OK" << easierOk << false << 241 << 43 << notPassed;
        QTest::newRow("level 55, 150 points, easier")
            << 55 << 150 << "OK" << easierOk << false << 196 << 47 << notPassed;
        QTest::newRow("level 55, 150 points, cancel")
            << 55 << 150 << "Cancel" << easierCancel << false << 55 << 56 << notPassed;
        QTest::newRow("level 60, 300 points, cancel")
            << 60 << 300 << "Cancel" << finalCancel << false << 60 << 61 << passed;
        QTest::newRow("level 60, 300 points, save")
            << 60 << 300 << "OK" << finalOk << true << 360 << 61 << passed;
        // 60 - 9 + 1 = 52, so the next win brings up a box again.
        QTest::newRow("level 60, easier stays above 50")
            << 60 << 10 << "OK" << easierOk << false << 61 << 52 << notPassed;
        // Read as unsigned 16 bits, -5 would be 65531 and count as passed.
        QTest::newRow("score compared signed")
            << 51 << -5 << "Cancel" << easierCancel << false << 51 << 52 << notPassed;
        // As a signed byte, 200 would be -56 and the win a plain message.
        QTest::newRow("level compared unsigned")
            << 200 << 0 << "Cancel" << easierCancel << false << 200 << 201 << notPassed;
        QTest::newRow("level 255, save")
            << 255 << 200 << "OK" << finalOk << true << 455 << 0 << passed;
        QTest::newRow("level 255, cancel on the final box")
            << 255 << 200 << "Cancel" << finalCancel << false << 255 << 0 << passed;
        QTest::newRow("level 255, easier")
            << 255 << 100 << "OK" << easierOk << false << 346 << 247 << notPassed;
        QTest::newRow("level 255, cancel on the easier box")
            << 255 << 100 << "Cancel" << easierCancel << false << 255 << 0 << notPassed;
        QTest::newRow("score wraps at 16 bits")
            << 10 << 32767 << "" << won << false << -32759 << 11 << notPassed;
    }

    void victoryByLevelAndScore() {
        QFETCH(int, level);
        QFETCH(int, score);
        QFETCH(QString, answer);
        QFETCH(QString, box);
        QFETCH(bool, saved);
        QFETCH(int, expectedScore);
        QFETCH(int, expectedLevel);
        QFETCH(QString, passMark);

        WinningGame winning(level, score);
        if (!answer.isEmpty())
            winning.host.okCancelAnswers.push_back(answer == "OK");
        winning.game.CheckVictory();

        std::vector<std::string> expectedCalls = {"stop", box.toStdString()};
        if (saved)
            expectedCalls.push_back("save");
        expectedCalls.push_back("title");
        QCOMPARE(winning.host.calls, expectedCalls);
        // An answer left over would mean that no box was shown.
        QVERIFY(winning.host.okCancelAnswers.empty());
        QCOMPARE(int{winning.game.state.Score}, expectedScore);
        QCOMPARE(int{winning.game.state.Level}, expectedLevel);
        QCOMPARE(winning.game.state.PassMark, passMark.toStdString());
        QVERIFY(winning.game.state.GameOver);
    }

    void noVictoryWhileStarsAreLeft_data() {
        QTest::addColumn<int>("starsLeft");
        QTest::newRow("one") << 1;
        // As a signed byte this would be -1, and a condition such as "not above 0" would take it
        // for a win.
        QTest::newRow("255") << 255;
    }

    void noVictoryWhileStarsAreLeft() {
        QFETCH(int, starsLeft);
        WinningGame winning(1, 0);
        winning.game.state.StarsLeft = static_cast<std::uint8_t>(starsLeft);
        winning.game.CheckVictory();
        QVERIFY(winning.host.calls.empty());
        QVERIFY(!winning.game.state.GameOver);
        QCOMPARE(winning.game.state.Level, 1);
    }

    // The save comes before the pass mark changes, so the first line carries the mark from before
    // this win and the second win's line the new one.
    void firstFinalVictorySavesTheOldPassMark() {
        WinningGame winning(60, 300);
        winning.host.okCancelAnswers = {true, true};
        winning.game.CheckVictory();
        // The next game is won as well, still with more than 200 points.
        winning.game.state.GameOver = false;
        winning.game.CheckVictory();
        QCOMPARE(winning.host.savedPassMarks, (std::vector<std::string>{NotPassed, Passed}));
        // StarsLeft is still 0 at the second call, so it wins again. The first win adds 60, the
        // second 61, since the level has risen in between.
        QCOMPARE(winning.game.state.Score, 300 + 60 + 61);
        QCOMPARE(winning.game.state.Level, 62);
    }

    void failingSaveSkipsTheRestOfTheVictory() {
        WinningGame winning(60, 300);
        // The second answer is for the retry below; the first is used up before the save fails.
        winning.host.okCancelAnswers = {true, true};
        winning.host.failSave = "Cannot open file Rating.dat";
        try {
            winning.game.CheckVictory();
            QFAIL("the save's error must leave the victory");
        } catch (const PlatformError& error) {
            QCOMPARE(std::string(error.what()), std::string("Cannot open file Rating.dat"));
        }
        GameState& s = winning.game.state;
        // The timers were stopped before the box and stay off. Mark, score and level come after
        // the save and are untouched.
        QVERIFY(!winning.host.timersRunning);
        QCOMPARE(winning.host.calls.back(), finalBox(true));
        QCOMPARE(s.PassMark, NotPassed);
        QCOMPARE(s.Score, 300);
        QCOMPARE(s.Level, 60);
        QVERIFY(!s.GameOver);

        // Resumed, the next redraw still sees no stars left and tries again.
        winning.host.failSave.reset();
        winning.game.CheckVictory();
        QCOMPARE(winning.host.savedPassMarks, std::vector<std::string>{NotPassed});
        QCOMPARE(s.PassMark, Passed);
        QCOMPARE(s.Score, 360);
        QCOMPARE(s.Level, 61);
        QVERIFY(s.GameOver);
    }

    // The title comes after score and level but before GameOver, so a failure there leaves the win
    // counted and the game not over. The next call wins once more: 10 + 3 = 13, then 13 + 4 = 17.
    void failingTitleAfterAVictoryRaisesAgainWhenResumed() {
        WinningGame winning(3, 10);
        winning.host.failTitle = "Cannot open file begin.bmp";
        QVERIFY_THROWS_EXCEPTION(PlatformError, winning.game.CheckVictory());
        GameState& s = winning.game.state;
        QCOMPARE(s.Score, 13);
        QCOMPARE(s.Level, 4);
        QVERIFY(!s.GameOver);

        winning.host.failTitle.reset();
        winning.game.CheckVictory();
        QCOMPARE(s.Score, 17);
        QCOMPARE(s.Level, 5);
        QVERIFY(s.GameOver);
        QCOMPARE(int(std::count(winning.host.calls.begin(), winning.host.calls.end(), Won)), 2);
    }
};

QTEST_APPLESS_MAIN(VictoryTest)
#include "VictoryTest.moc"
