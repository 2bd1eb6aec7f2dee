// SPDX-License-Identifier: GPL-3.0-or-later
// The results window on a real X display (run by results-in-a-real-window.sh
// under Xvfb, with openbox): it opens wide enough to show all five columns
// whole, the newest result highlighted in view, and a saved game's replay
// is checked and can be watched with its timeline. When asked, it leaves the
// README's screenshots of both windows, frames and all.

#include "Game.h"
#include "GameTexts.h"
#include "NullHost.h"
#include "RatingDateTime.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ReplayWatchWindow.h"
#include "ReplayWriting.h"
#include "ResultColumn.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// Writes a rating file of nine made-up results, opens the results window on it and measures the
// columns as laid out on the screen. Each Played is one result before sampleLines formats it into
// a line of that file. The measurements only mean something after the window is exposed, its
// results are loaded and any window manager has added its frame, so the test waits for these in
// turn.
struct Played {
    const char* name;
    int score;
    int level;
    bool passed;
    QDateTime when;
};

// The dates as the game writes them in the player's locale.
std::vector<std::string> sampleLines() {
    const QDate day(2026, 12, 1);
    const std::vector<Played> played{
        {"Анна", 212, 51, false, QDateTime(day, QTime(18, 4, 11))},
        {"Вася Пупкин", 236, 53, true, QDateTime(day.addDays(2), QTime(19, 30, 2))},
        {"Анна", 251, 55, true, QDateTime(day.addDays(3), QTime(20, 15, 47))},
        {"Дедушка", -14, 51, false, QDateTime(day.addDays(5), QTime(9, 1, 0))},
        {"Петя", 204, 51, true, QDateTime(day.addDays(6), QTime(17, 45, 33))},
        {"Вася Пупкин", 288, 58, true, QDateTime(day.addDays(9), QTime(21, 2, 19))},
        {" ", 201, 51, false, QDateTime(day.addDays(10), QTime(16, 20, 5))},
        {"Катерина Великая", 305, 61, true, QDateTime(day.addDays(12), QTime(22, 48, 57))},
        {"Петя", 219, 52, true, QDateTime(day.addDays(13), QTime(18, 0, 0))},
    };
    std::vector<std::string> lines{"Рекорды нашей семьи"};
    for (const Played& one : played)
        lines.push_back(formatRatingLine({one.name, ratingDateTimeText(one.when, QLocale::system()),
                                          one.passed, static_cast<std::int16_t>(one.score),
                                          static_cast<std::uint8_t>(one.level)}));
    return lines;
}

// What a cell's text needs: its width in the cell's own font and the
// margins the item delegate draws around it.
int textWidthOfColumn(const QTableView& table, int column) {
    // Counted twice, for the left and the right side: a style metric of 2 gives 2 * (2 + 1) = 6
    // pixels.
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    int widest = 0;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        const QModelIndex index = table.model()->index(row, column);
        // A cell may bring its own font, and a bolder one needs more width than the table's, so
        // each cell is measured in the font it is drawn with.
        QFont font = table.font();
        if (const QVariant own = index.data(Qt::FontRole); own.isValid())
            font = own.value<QFont>();
        widest = std::max(widest,
                          QFontMetrics(font).horizontalAdvance(index.data().toString()) + margins);
    }
    return widest;
}

// A session played as a player plays it: the name typed, a first game the
// piece sits still in until it crashes, a second one played on, then saved
// with its replay where the game keeps them.
class SavingSession : public test::NullHost {
  public:
    Game game{*this};
    std::uint32_t now = 1000;
    std::uint32_t secondGameMs = 0;

    SavingSession() {
        game.recording().setClock([this] { return now; });
        game.startOrResume();
        for (int i = 0; i < 400 && !game.state.GameOver; ++i)
            tick();
        now += 4000;
        secondGameMs = now;
        game.startOrResume();
        const int keys[] = {38, 32, 40, 32};
        for (int i = 0; i < 40 && !game.state.GameOver; ++i) {
            tick();
            now += 96;
            game.KeyDown(keys[i % 4]);
        }
        now += 2000;
        game.saveResult();
    }
    void tick() {
        now += 992;
        game.BoardTick();
    }
    void askPlayerName() override {
        now += 4000;
        game.state.PlayerName = "Анна";
    }
    void showMessage(const std::string&) override { now += 3000; }
    void saveRating() override {
        const GameState& state = game.state;
        const std::string line =
            formatRatingLine({state.PlayerName,
                              ratingDateTimeText(QDateTime(QDate(2026, 12, 16), QTime(20, 41, 7)),
                                                 QLocale::system()),
                              state.PassMark == texts::PassMarkPassed, state.Score, state.Level});
        ReplayAheadOfSave replay(game, line);
        SaveRating("Rating.dat", line);
        replay.keep();
    }
};

// The shipped pictures in the current folder, the game folder.
bool copyPictures() {
    const QDir assets(qEnvironmentVariable("PLIMTOK_SOURCE_DIR") + "/assets");
    const QStringList pictures = assets.entryList({"*.bmp"});
    for (const QString& picture : pictures)
        if (!QFile::copy(assets.filePath(picture), picture))
            return false;
    return !pictures.isEmpty();
}

void saveShot(const QWidget& window, const QString& name) {
    const QString to = qEnvironmentVariable("PLIMTOK_SCREENSHOTS_TO");
    if (to.isEmpty())
        return;
    const QRect frame = window.frameGeometry();
    const QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(shot.save(to + "/" + name));
}

} // namespace

class ResultsRealWindowCheck : public QObject {
    Q_OBJECT

  private slots:
    void theWindowOpensShowingAllFiveColumnsWhole();
};

void ResultsRealWindowCheck::theWindowOpensShowingAllFiveColumnsWhole() {
    ScratchFolder folder;
    qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
    QVERIFY(copyPictures());
    writeBytes("Rating.dat", writeRatingLines(sampleLines()));
    const SavingSession session;
    ResultsWindow window("Rating.dat");
    QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(checked.count() > 0 || checked.wait(10'000));
    QCOMPARE(window.shownResults().rowCount(), 10);

    // Under a window manager the frame comes a moment after the window.
    const bool managed = qEnvironmentVariableIsSet("PLIMTOK_WINDOW_MANAGER");
    if (managed)
        QTRY_VERIFY_WITH_TIMEOUT(window.windowHandle()->frameMargins().top() > 0, 5000);
    QTest::qWait(300);

    QTableView* table = window.table();
    QHeaderView* header = table->horizontalHeader();
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        const QString title = resultColumnTitle(static_cast<ResultColumn>(column));
        const int width = header->sectionSize(column);
        QVERIFY2(width >= header->sectionSizeHint(column),
                 qPrintable(QString("the title \"%1\" is cut: %2 < %3")
                                .arg(title)
                                .arg(width)
                                .arg(header->sectionSizeHint(column))));
        QVERIFY2(width >= textWidthOfColumn(*table, column),
                 qPrintable(QString("the column \"%1\" cuts its texts: %2 < %3")
                                .arg(title)
                                .arg(width)
                                .arg(textWidthOfColumn(*table, column))));
        columns += width;
    }
    QVERIFY2(columns <= table->viewport()->width(),
             qPrintable(QString("the columns need %1 pixels, the table shows %2")
                            .arg(columns)
                            .arg(table->viewport()->width())));
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    const QRect frame = window.frameGeometry();
    QVERIFY2(window.screen()->availableGeometry().contains(frame),
             qPrintable(QString("the window (%1x%2) does not fit the screen")
                            .arg(frame.width())
                            .arg(frame.height())));

    saveShot(window, "screenshot-results.png");

    // The saved game, the newest line, is checked and can be watched: the
    // watcher fits the screen with its timeline.
    int savedRow = -1;
    for (int row = 0; row < window.shownResults().rowCount(); ++row)
        if (window.fileResults().status(window.shownResults().sourceRowAt(row)) ==
            ReplayStatus::Checked)
            savedRow = row;
    QVERIFY(savedRow >= 0);
    ReplayWatchWindow* watch = window.watchRow(savedRow);
    QVERIFY(watch);
    QVERIFY(QTest::qWaitForWindowExposed(watch));
    if (managed)
        QTRY_VERIFY_WITH_TIMEOUT(watch->windowHandle()->frameMargins().top() > 0, 5000);
    watch->setPaused(true);
    watch->seek(session.secondGameMs + 20'000);
    QVERIFY(!watch->titleView->isVisible());
    QVERIFY2(watch->caption->text().isEmpty(), qPrintable(watch->caption->text()));
    QTest::qWait(300);
    QVERIFY2(watch->screen()->availableGeometry().contains(watch->frameGeometry()),
             "the watcher does not fit the screen");
    saveShot(*watch, "screenshot-watch.png");
    watch->close();
}

QTEST_MAIN(ResultsRealWindowCheck)
#include "ResultsRealWindowCheck.moc"
