// SPDX-License-Identifier: GPL-3.0-or-later
// The results window marks each result by its replay: "проверен" for a line
// the game saved, "не сходится" for the same line edited, nothing for a typed
// line; the statuses arrive while the window goes on, and a checked result
// can be watched.

#include "Game.h"
#include "NullHost.h"
#include "RatingLine.h"
#include "ReplayStatusChecker.h"
#include "ReplayWatchWindow.h"
#include "ReplayWriting.h"
#include "ResultReplayWatch.h"
#include "ResultsTableModel.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "SaveRating.h"
#include "ScratchFolder.h"
#include "WindowTest.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// A window that types a name and keeps its saved replay where the game does.
class SavingHost : public NullHost {
  public:
    explicit SavingHost(std::string ratingFile = "Rating.dat")
        : ratingFile_(std::move(ratingFile)) {}
    Game game{*this};
    std::string line;

    void askPlayerName() override { game.state.PlayerName = "Ann"; }
    void saveRating() override {
        const GameState& state = game.state;
        line =
            formatRatingLine({state.PlayerName, "15.12.2026 22:00:00",
                              state.PassMark == texts::PassMarkPassed, state.Score, state.Level});
        ReplayAheadOfSave replay(game, line);
        SaveRating(ratingFile_, line);
        replay.keep();
    }

  private:
    std::string ratingFile_;
};

// "Rating.dat" of three results: one the game saved with its replay, the
// same line with its score edited, and a line typed in by hand after them.
bool writeSavedEditedAndTyped() {
    SavingHost host;
    host.game.startOrResume();
    for (const int key : {40, 39, 32, 38, 39})
        host.game.KeyDown(key);
    host.game.BoardTick();
    host.game.saveResult();
    if (host.line.empty())
        return false;
    std::string edited = host.line;
    const std::string score = "Счет:0 ";
    edited.replace(edited.find(score), score.size(), "Счет:500 ");
    SaveRating("Rating.dat", edited);
    SaveRating("Rating.dat", formatRatingLine({"Bob", "14.12.2026 10:00:00", true, 900, 60}));
    return true;
}

void doubleClickRow(ResultsWindow& window, int shownRow) {
    QTableView& table = *window.table();
    const QRect cell = table.visualRect(window.shownResults().index(shownRow, 0));
    // A double click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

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
        QVERIFY(writeSavedEditedAndTyped());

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

    // The watcher opens by Return or Enter on a checked row as by a double
    // click, once each, and an unchecked row opens none.
    void returnEnterOrADoubleClickOnACheckedRowOpensOneWatcher_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("double click") << "double click";
    }
    void returnEnterOrADoubleClickOnACheckedRowOpensOneWatcher() {
        QFETCH(QString, how);
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        SavingHost host;
        host.game.startOrResume();
        host.game.BoardTick();
        host.game.saveResult();
        SaveRating("Rating.dat",
                   "Имя:Bob Дата:14.12.2026 10:00:00 Прошел! не жулил! Счет:900 Сложность:60");
        ResultsWindow window("Rating.dat");
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        window.show();
        QVERIFY(checked.wait(10000));
        QTableView* table = window.table();
        table->setFocus();
        const auto watchers = [&] { return window.findChildren<ReplayWatchWindow*>().size(); };
        const auto activate = [&](int row) {
            table->setCurrentIndex(window.shownResults().index(row, 0));
            if (how == "Return")
                QTest::keyClick(table, Qt::Key_Return);
            else if (how == "Enter")
                QTest::keyClick(table, Qt::Key_Enter);
            else
                doubleClickRow(window, row);
        };
        // By score, the typed line (900) is first and the saved one second.
        QCOMPARE(window.shownResults().sourceRowAt(0), 1);
        activate(0);
        QCOMPARE(watchers(), qsizetype{0});
        activate(1);
        QCOMPARE(watchers(), qsizetype{1});
        ReplayWatchWindow* watch = window.findChild<ReplayWatchWindow*>();
        watch->playTicks(1);
        QCOMPARE(watch->run().state().PlayerName, std::string("Ann"));
    }

    // The newest result the game saved stands out, not the line typed in
    // after it, which no replay backs.
    void theNewestIsTheLastResultTheGameSaved() {
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        QVERIFY(writeSavedEditedAndTyped());
        ResultsWindow window("Rating.dat");
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        window.show();
        QVERIFY(checked.wait(10000));
        const ResultsTableModel& results = window.fileResults();
        QCOMPARE(results.newestRow(), 0);
        const QString newest = QString::fromUtf8("Последний сохранённый результат");
        for (int row = 0; row < results.rowCount(); ++row) {
            const QModelIndex cell = results.index(row, 0);
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), row == 0 ? newest : QString());
            QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), row == 0);
        }
        QVERIFY(
            window.table()
                ->visualRect(window.shownResults().index(window.shownResults().rowOfSource(0), 0))
                .isValid());
    }

    void whyAResultCannotBeWatched_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("statusesKnown");
        QTest::addColumn<QString>("whyNot");
        const auto row = [](const char* name, ReplayStatus status, const char* reason, bool known,
                            const char* whyNot) {
            QTest::newRow(name) << static_cast<int>(status) << QString::fromUtf8(reason) << known
                                << QString::fromUtf8(whyNot);
        };
        row("no replay", ReplayStatus::None, "", true, "у этого результата нет записи игры");
        row("not checked yet", ReplayStatus::None, "", false, "запись игры ещё проверяется");
        row("a mismatch", ReplayStatus::Mismatch, "счёт", true,
            "запись не сходится с результатом (счёт)");
        row("another format", ReplayStatus::OtherFormat, "", true, "запись другого формата");
        row("other rules", ReplayStatus::OtherRules, "", true, "запись других правил");
        // Checked, and then the replay was deleted.
        row("checked, gone since", ReplayStatus::Checked, "", true,
            "запись игры больше не читается");
    }
    void whyAResultCannotBeWatched() {
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(bool, statusesKnown);
        QFETCH(QString, whyNot);
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        auto table = std::make_shared<const ResultTable>(ResultTable::fromLines(
            {formatRatingLine({"Bob", "14.12.2026 10:00:00", true, 900, 60})}));
        ResultsTableModel results;
        results.setTable(table);
        constexpr std::uint64_t Generation = 1;
        results.expectStatuses(Generation);
        results.setStatuses(Generation, {0},
                            {{static_cast<ReplayStatus>(status), reason.toStdString()}});
        if (statusesKnown)
            results.setStatusesDone(Generation);
        const ReplayWatchOutcome outcome =
            watchReplayOfResult(results, 0, results.statusesDone(), "Rating.dat", nullptr);
        QVERIFY(outcome.window == nullptr);
        QCOMPARE(outcome.whyNot, whyNot);
    }

    // A double click on a result that cannot be watched says why in the
    // window's sentence; one that can opens the watcher, and the sentence
    // says no more.
    void aResultThatCannotBeWatchedSaysWhy() {
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        QVERIFY(writeSavedEditedAndTyped());
        ResultsWindow window("Rating.dat");
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(checked.wait(10000));
        const ResultsViewModel& shown = window.shownResults();
        const QString counts = QString::fromUtf8("Результатов: 3.");
        QCOMPARE(window.message()->text(), counts);
        const std::pair<int, const char*> cases[] = {
            {1, "Эту игру нельзя посмотреть: запись не сходится с результатом (строка изменена). "},
            {2, "Эту игру нельзя посмотреть: у этого результата нет записи игры. "},
        };
        for (const auto& [sourceRow, why] : cases) {
            doubleClickRow(window, shown.rowOfSource(sourceRow));
            QCOMPARE(window.message()->text(), QString::fromUtf8(why) + counts);
        }

        doubleClickRow(window, shown.rowOfSource(0));
        QCOMPARE(window.message()->text(), counts);
        ReplayWatchWindow* watch = window.findChild<ReplayWatchWindow*>();
        QVERIFY(watch != nullptr);
        watch->close();
    }

    // Watching reads the pictures from the rating file's folder without
    // moving the program there: a file named by a path relative to where
    // the program started is still found when it changes.
    void aFileOpenedByARelativePathReloadsAfterWatching() {
        ScratchFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        QVERIFY(QDir().mkdir("sub"));
        // The game saves into its folder wherever this program stands.
        SavingHost host(folder.filePath("sub/Rating.dat").toStdString());
        host.game.startOrResume();
        host.game.BoardTick();
        host.game.saveResult();

        ResultsWindow window("sub/Rating.dat");
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        window.show();
        QVERIFY(checked.wait(10000));
        QCOMPARE(window.fileResults().rowCount(), 1);
        ReplayWatchWindow* watch = window.watchRow(0);
        QVERIFY(watch);
        QCOMPARE(QDir::currentPath(), folder.path());

        QSignalSpy reloaded(&window, &ResultsWindow::reloaded);
        host.game.saveResult();
        QVERIFY(reloaded.wait(10000));
        QVERIFY2(window.fileResults().rowCount() == 2, qPrintable(window.message()->text()));
        watch->close();
    }
};

QTEST_MAIN(ReplayStatusTest)
#include "ReplayStatusTest.moc"
