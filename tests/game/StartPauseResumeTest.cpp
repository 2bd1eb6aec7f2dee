// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, pausing and resuming games, a new campaign and the level entry,
// as rules: no window, only the calls they make on the host.

#include "Game.h"
#include "PlatformError.h"
#include "RecordingHost.h"

#include <QTest>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// The calls of a start at level 1, after the name dialog if any.
const std::vector<std::string> StartAtLevelOne = {"interval 990", "start", "hide title"};

std::vector<std::string> join(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace

// The tests drive a Game through its entry points and read the host's call list, where order
// counts. The list grows over a whole test, so some clear it before the step they are about. With
// GameOver set StartOrResume deals a new game, with it clear it resumes. The level in force after
// the name dialog sets time, stars and tick interval.
class StartPauseResumeTest : public QObject {
    Q_OBJECT

  private slots:
    void theFirstStartAsksTheNameDealsAndRuns() {
        RecordingHost host;
        Game game(host);
        // The handler plays the part of the player in the dialog: it runs inside StartOrResume and
        // fills in the name.
        host.onAskName = [&] { game.state.PlayerName = "Ann"; };
        game.StartOrResume();
        QCOMPARE(host.calls, join({"ask name"}, StartAtLevelOne));
        QVERIFY(host.timersRunning);
        QVERIFY(!game.state.GameOver);
        // Level 1 gives 2 * 1 + 30 stars and 1 * 1 + 60 ticks.
        QCOMPARE(game.state.StarsLeft, std::uint8_t{32});
        QCOMPARE(game.state.TimeLeft, 61);
        // The first deal of the program's run.
        QCOMPARE(game.state.cell(4, 19), std::uint8_t{CellStar});
        QCOMPARE(game.state.PlayerRow, std::int16_t{13});
        QCOMPARE(game.state.PlayerCol, std::int16_t{3});
    }

    void pauseThenTheArrowResumesTheSameBoard() {
        RecordingHost host;
        Game game(host);
        game.state.PlayerName = "Bo";
        game.NewGame();
        // One tick moves the board away from the fresh deal, so a resume that dealt again could
        // not pass for one that kept the board.
        game.BoardTick();
        const GameState before = game.state;
        host.calls.clear();

        game.PauseGame();
        QCOMPARE(host.calls, (std::vector<std::string>{"stop", "title"}));
        QVERIFY(!host.timersRunning);
        // A pause leaves GameOver clear, which lets the next StartOrResume go on with this game
        // rather than deal.
        QVERIFY(!game.state.GameOver);

        host.calls.clear();
        game.StartOrResume();
        QCOMPARE(host.calls, (std::vector<std::string>{"start", "hide title"}));
        QCOMPARE(game.state.Board, before.Board);
        QCOMPARE(game.state.TimeLeft, before.TimeLeft);
        QCOMPARE(game.state.StarsLeft, before.StarsLeft);
        // An unchanged generator state shows that resuming drew no random number, so later draws
        // come out as they would have without the pause.
        QCOMPARE(game.state.Random.state(), before.Random.state());
    }

    // Pausing makes both host calls each time, even with no game running, and GameOver stays set.
    void pausingWhenIdleStaysIdle() {
        RecordingHost host;
        Game game(host);
        game.PauseGame();
        game.PauseGame();
        QVERIFY(game.state.GameOver);
        QCOMPARE(host.calls, (std::vector<std::string>{"stop", "title", "stop", "title"}));
    }

    void aNewGameAsksOnlyForAnEmptyNameAndKeepsScoreAndLevel_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a space is a name") << " " << false;
        QTest::newRow("Ann") << "Ann" << false;
    }
    void aNewGameAsksOnlyForAnEmptyNameAndKeepsScoreAndLevel() {
        QFETCH(QString, name);
        QFETCH(bool, asks);
        RecordingHost host;
        Game game(host);
        game.state.PlayerName = name.toStdString();
        game.state.Level = 7;
        game.state.Score = 90;
        game.state.GameOver = false; // a game running at the time is replaced
        game.NewGame();
        QCOMPARE(host.calls.front() == "ask name", asks);
        QCOMPARE(host.calls.back(), std::string("hide title"));
        QCOMPARE(game.state.Level, std::uint8_t{7});
        QCOMPARE(game.state.Score, std::int16_t{90});
        QCOMPARE(game.state.TimeLeft, 7 * 7 + 60);
        // The interval is 1000 - 10 * level: 930 at level 7.
        QCOMPARE(host.tickInterval.value_or(0), 930u); // 0: never set
    }

    void aNewCampaignResetsAndAlwaysAsks() {
        RecordingHost host;
        Game game(host);
        game.state.PlayerName = "Ann";
        game.state.Score = 300;
        game.state.Level = 9;
        std::string nameWhileAsked;
        // 99 is a level the campaign does not set, so a dialog that never opened would fail the
        // comparison.
        std::uint8_t levelWhileAsked = 99;
        host.onAskName = [&] {
            nameWhileAsked = game.state.PlayerName;
            levelWhileAsked = game.state.Level;
        };
        game.NewCampaign();
        // The reset comes before the dialog. The name is then one space, which NewGame accepts as
        // a name, so the campaign has to ask on its own account.
        QCOMPARE(nameWhileAsked, std::string(" "));
        QCOMPARE(levelWhileAsked, std::uint8_t{0});
        QCOMPARE(host.calls,
                 (std::vector<std::string>{"ask name", "interval 1000", "start", "hide title"}));
        QCOMPARE(game.state.Score, std::int16_t{0});
        QCOMPARE(game.state.Level, std::uint8_t{0});
        QCOMPARE(game.state.StarsLeft, std::uint8_t{30});
        QCOMPARE(game.state.TimeLeft, 60);
        QVERIFY(!game.state.GameOver);
    }

    // A game won behind the name dialog has raised the level by the time
    // the fresh game starts.
    void aCampaignStartsAtTheLevelTheDialogLeaves() {
        RecordingHost host;
        Game game(host);
        // The deal uses the level the dialog leaves: level 1 gives 61 ticks and 990, where the
        // level 0 set before it would give 60 and 1000.
        host.onAskName = [&] { game.state.Level = 1; };
        game.NewCampaign();
        QCOMPARE(game.state.TimeLeft, 61);
        QCOMPARE(host.tickInterval.value_or(0), 990u); // 0: never set
    }

    void theLevelEntrySetsTheLevelOrLeavesIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<char>("separator");
        QTest::addColumn<int>("level"); // -1: refused, the level stays 1
        QTest::newRow("7") << "7" << '.' << 7;
        // The fraction is dropped, not rounded. Below, -1 wraps to 255 in the 8-bit level, and
        // 1e30 is taken as a number and gives 0 rather than a refusal.
        QTest::newRow("2,9 with a comma") << "2,9" << ',' << 2;
        QTest::newRow("-1") << "-1" << '.' << 255;
        QTest::newRow("1e30") << "1e30" << '.' << 0;
        QTest::newRow("abc") << "abc" << '.' << -1;
        // With the comma as separator a point is no part of a number, so the whole entry is
        // refused instead of being read as 2.
        QTest::newRow("2.9 with a comma") << "2.9" << ',' << -1;
    }
    void theLevelEntrySetsTheLevelOrLeavesIt() {
        QFETCH(QString, typed);
        QFETCH(char, separator);
        QFETCH(int, level);
        RecordingHost host;
        Game game(host);
        if (level < 0) {
            QVERIFY_THROWS_EXCEPTION(PlatformError,
                                     game.SetLevelFromEntry(typed.toStdString(), separator));
            QCOMPARE(game.state.Level, std::uint8_t{1});
        } else {
            game.SetLevelFromEntry(typed.toStdString(), separator);
            QCOMPARE(int{game.state.Level}, level);
        }
        QVERIFY(host.calls.empty());
    }

    void helpAndSaveGoToTheHostAndStopNothing() {
        RecordingHost host;
        Game game(host);
        game.state.PlayerName = "Ann";
        game.NewGame();
        host.calls.clear();
        game.ShowHelp();
        game.SaveResult();
        QCOMPARE(host.calls.size(), std::size_t{2});
        // rfind with position 0 matches only at the start, so the rest of the help text may change
        // freely.
        QVERIFY(host.calls[0].rfind("message Чтобы начать игру", 0) == 0);
        QCOMPARE(host.calls[1], std::string("save"));
        QVERIFY(host.timersRunning);
    }
};

QTEST_MAIN(StartPauseResumeTest)
#include "StartPauseResumeTest.moc"
