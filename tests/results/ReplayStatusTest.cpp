// SPDX-License-Identifier: GPL-3.0-or-later
// The results window marks each result by its replay: "проверен" for a line
// the game saved, "не сходится" for the same line edited, nothing for a typed
// line; the statuses arrive while the window goes on, and a checked result
// can be watched.

#include "Game.h"
#include "NullHost.h"
#include "ReplayStatusChecker.h"
#include "ReplayWatchWindow.h"
#include "ReplayWriting.h"
#include "ResultsTableModel.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "SaveRating.h"
#include "ScratchFolder.h"
#include "WindowTest.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// A window that types a name and keeps its saved replay where the game does.
class SavingHost : public NullHost {
  public:
    Game game{*this};
    std::string line;

    void askPlayerName() override { game.state.PlayerName = "Ann"; }
    void saveRating() override {
        const GameState& state = game.state;
        line = "Имя:" + state.PlayerName + " Дата:15.12.2026 22:00:00 " + state.PassMark +
               " не жулил! Счет:" + std::to_string(state.Score) +
               " Сложность:" + std::to_string(state.Level);
        SaveRating("Rating.dat", line);
        keepReplayOfSave(game, line);
    }
};

} // namespace

class ReplayStatusTest : public WindowTest {
    Q_OBJECT

  private slots:
    // Each check's statuses carry its generation, and only the latest
    // check's reach the window: a reload's table never shows the rows of
    // the table before it.
    void onlyTheLatestChecksStatusesArrive() {
        ScratchFolder folder;
        const QString state = folder.path() + "/state";
        qputenv("XDG_STATE_HOME", state.toUtf8());
        SavingHost host;
        host.game.startOrResume();
        for (int i = 0; i < 200; ++i) {
            host.game.KeyDown(i % 2 == 0 ? 40 : 38);
            host.game.BoardTick();
        }
        host.game.saveResult();
        QVERIFY(!host.line.empty());
        const auto table =
            std::make_shared<const ResultTable>(ResultTable::fromLines({host.line, host.line}));

        ReplayStatusChecker checker((state + "/plimtok/replays").toStdString());
        std::vector<std::uint64_t> batchGenerations;
        connect(&checker, &ReplayStatusChecker::checked, &checker,
                [&](std::uint64_t generation, const std::vector<int>&,
                    const std::vector<ReplayCheck>& checks) {
                    batchGenerations.push_back(generation);
                    for (const ReplayCheck& check : checks)
                        QCOMPARE(check.status, ReplayStatus::Checked);
                });
        QSignalSpy finished(&checker, &ReplayStatusChecker::finished);
        std::uint64_t latest = 0;
        for (int round = 0; round < 5; ++round)
            latest = checker.check(table);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.front().front().value<std::uint64_t>(), latest);
        // Whatever the earlier checks had sent is never handed out.
        QTest::qWait(50);
        QVERIFY(!batchGenerations.empty());
        for (const std::uint64_t generation : batchGenerations)
            QCOMPARE(generation, latest);

        // Stopped: nothing more comes.
        batchGenerations.clear();
        checker.check(table);
        checker.stop();
        QTest::qWait(200);
        QVERIFY(batchGenerations.empty());
        QCOMPARE(finished.size(), 1);
    }

    void eachResultShowsWhatItsReplaySays() {
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        SavingHost host;
        host.game.startOrResume();
        for (const int key : {40, 39, 32, 38, 39})
            host.game.KeyDown(key);
        host.game.BoardTick();
        host.game.saveResult();
        QVERIFY(!host.line.empty());
        std::string edited = host.line;
        const std::string score = "Счет:0 ";
        edited.replace(edited.find(score), score.size(), "Счет:500 ");
        SaveRating("Rating.dat", edited);
        const std::string typed =
            "Имя:Bob Дата:14.12.2026 10:00:00 Прошел! не жулил! Счет:900 Сложность:60";
        SaveRating("Rating.dat", typed);

        ResultsWindow window("Rating.dat");
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        window.show();
        QVERIFY(checked.wait(10000));
        const ResultsTableModel& results = window.fileResults();
        QCOMPARE(results.rowCount(), 3);
        const auto statusText = [&](int row) {
            return results.index(row, ResultsTableModel::ReplayStatusColumn).data().toString();
        };
        QCOMPARE(statusText(0), QString::fromUtf8("проверен"));
        QCOMPARE(statusText(1), QString::fromUtf8("не сходится"));
        QCOMPARE(statusText(2), QString());
        QCOMPARE(
            results.headerData(ResultsTableModel::ReplayStatusColumn, Qt::Horizontal).toString(),
            QString::fromUtf8("Проверка"));

        // A click on "Проверка" puts the checked result first and the typed
        // one last; a second click turns the order round. By score, the
        // typed line (900) would be first and the saved one (0) last.
        const ResultsViewModel& shown = window.shownResults();
        QHeaderView* header = window.table()->horizontalHeader();
        const auto clickStatusHeader = [&] {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(ResultsTableModel::ReplayStatusColumn) + 5,
                       header->height() / 2));
        };
        const auto sourceRows = [&] {
            std::vector<int> rows;
            for (int row = 0; row < shown.rowCount(); ++row)
                rows.push_back(shown.sourceRowAt(row));
            return rows;
        };
        QCOMPARE(sourceRows(), (std::vector<int>{2, 1, 0}));
        clickStatusHeader();
        QVERIFY(shown.sortedByReplayStatus());
        QCOMPARE(sourceRows(), (std::vector<int>{0, 1, 2}));
        clickStatusHeader();
        QVERIFY(shown.sortedByReplayStatus());
        QCOMPARE(sourceRows(), (std::vector<int>{2, 1, 0}));

        // Only the checked result can be watched; its game is the saved one.
        for (int row = 0; row < shown.rowCount(); ++row) {
            const int sourceRow = shown.sourceRowAt(row);
            ReplayWatchWindow* watch = window.watchRow(row);
            QCOMPARE(watch != nullptr, sourceRow == 0);
            if (watch) {
                watch->playTicks(1);
                QCOMPARE(watch->run().ticksPlayed(), std::uint64_t{1});
                QCOMPARE(watch->run().state().PlayerName, std::string("Ann"));
                watch->close();
            }
        }
    }
};

QTEST_MAIN(ReplayStatusTest)
#include "ReplayStatusTest.moc"
