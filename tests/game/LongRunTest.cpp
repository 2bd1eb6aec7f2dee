// SPDX-License-Identifier: GPL-3.0-or-later
// A long session from a fresh start, replayed on the game and on RuleModel,
// an independent reading of the rules, and compared after every step.

#include "Game.h"
#include "RecordingHost.h"
#include "RuleModel.h"

#include <QTest>

using namespace plimtok;
using plimtok::test::RecordingHost;
using plimtok::test::RuleModel;

namespace {

// Two keys a tick: R L U D arrows, S space, x a key the game ignores, '.' none.
// One space press a tick keeps the cell in front of the piece clear, so a
// stretch of them lets the time run out; the rest wanders, shoots and walks
// round its own shots.
std::string keyScript() {
    std::string script;
    for (int tick = 0; tick < 150; ++tick)
        script += "S.";
    for (int round = 0; round < 4; ++round)
        script += "SURRDLLRS.DDRUx.S.LUURS.RDDSLL.URRRSDD.SUURRDD.x";
    return script;
}

int keyCode(char key) {
    switch (key) {
    case 'R':
        return 39;
    case 'L':
        return 37;
    case 'U':
        return 38;
    case 'D':
        return 40;
    case 'S':
        return 32;
    case 'x':
        return 65;
    default:
        return 0;
    }
}

QString differences(const GameState& s, const RuleModel& model) {
    QString found;
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c)
            if (s.cell(r, c) != model.board[r][c])
                found += QString("cell (%1,%2) is %3, expected %4; ")
                             .arg(r)
                             .arg(c)
                             .arg(s.cell(r, c))
                             .arg(model.board[r][c]);
    const auto check = [&found](const char* name, long long actual, long long expected) {
        if (actual != expected)
            found += QString("%1 is %2, expected %3; ").arg(name).arg(actual).arg(expected);
    };
    check("Score", s.Score, model.score);
    check("Level", s.Level, model.level);
    check("TimeLeft", s.TimeLeft, model.timeLeft);
    check("StarsLeft", s.StarsLeft, model.starsLeft);
    check("PlayerRow", s.PlayerRow, model.row);
    check("PlayerCol", s.PlayerCol, model.col);
    check("GameOver", s.GameOver, model.gameOver);
    if (s.Random.state() != model.seed)
        found += "the random sources drifted apart; ";
    return found;
}

std::vector<std::string> shownBy(const RecordingHost& host) {
    std::vector<std::string> shown;
    for (const std::string& call : host.calls)
        if (call.rfind("message ", 0) == 0 || call.rfind("explosion ", 0) == 0)
            shown.push_back(call);
    return shown;
}

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT

  private slots:
    void longSessionFollowsTheRulesCellByCell() {
        RecordingHost host;
        Game game(host);
        RuleModel model;
        QVERIFY2(differences(game.state, model).isEmpty(),
                 qPrintable(differences(game.state, model)));

        constexpr int Ticks = 3000;
        int gamesStarted = 0;
        const std::string script = keyScript();
        std::size_t scriptAt = 0;
        for (int tick = 0; tick < Ticks; ++tick) {
            if (game.state.GameOver) {
                // The start arrow, clicked after every finished game.
                game.StartGame();
                model.startGame();
                ++gamesStarted;
            }
            for (int press = 0; press < 2; ++press) {
                const int key = keyCode(script[scriptAt++ % script.size()]);
                game.KeyDown(key);
                model.key(key);
            }
            QString found = differences(game.state, model);
            QVERIFY2(found.isEmpty(),
                     qPrintable(QString("tick %1, keys: %2").arg(tick).arg(found)));

            game.BoardTick();
            model.tick();
            game.CheckVictory();
            model.redraw();
            found = differences(game.state, model);
            QVERIFY2(found.isEmpty(), qPrintable(QString("tick %1: %2").arg(tick).arg(found)));
            QCOMPARE(shownBy(host), model.shown);
        }

        qInfo("%d games: %d crashes, %d time-outs, %d wins; stars %d by moves, %d in contact; "
              "%d shot hits, %d pieces cleared",
              gamesStarted, model.crashes, model.timeOuts, model.wins, model.starsTakenByMoves,
              model.starsTakenInContact, model.shotsThatHit, model.piecesCleared);
        // The session met every rule it was meant to check.
        QVERIFY(model.crashes > 0);
        QVERIFY(model.timeOuts > 0);
        QVERIFY(model.starsTakenByMoves > 0);
        QVERIFY(model.starsTakenInContact > 0);
        QVERIFY(model.shotsThatHit > 0);
        QVERIFY(model.piecesCleared > 0);
    }
};

QTEST_APPLESS_MAIN(LongRunTest)
#include "LongRunTest.moc"
