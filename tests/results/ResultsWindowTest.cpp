// SPDX-License-Identifier: GPL-3.0-or-later
// The results window, headless: the best score first and the newest result
// highlighted and in view, sorting by a header click, the search and the
// best-only switch, Ctrl+C, the reload after a save and after a rewrite in
// place (keeping the sort, the search and the selected result), and one
// sentence, never a box, for a file that cannot be shown.

#include "ResultsWindow.h"
#include "FileAccessChecks.h"
#include "GameTexts.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ResultColumn.h"
#include "ResultsTableModel.h"
#include "ResultsViewModel.h"
#include "SaveRating.h"
#include "ScratchFolder.h"
#include "WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

const QString RatingFile = QStringLiteral("Rating.dat");

// The score is narrowed to 16 bits and the level to 8, so a level of 256 would be written as 0.
// The casts are needed because braces do not accept a narrowing int.
std::string line(const std::string& name, int score, int level = 55,
                 const std::string& date = "05.03.2024 07:08:09", bool passed = true) {
    return formatRatingLine(
        {name, date, passed, static_cast<std::int16_t>(score), static_cast<std::uint8_t>(level)});
}

// A file of `count` results of three players with scores 1..count, a
// heading first, and the newest result last with the lowest score of all,
// so it sorts to the very end of the table.
std::vector<std::string> manyResults(int count) {
    // The heading takes index 0, so the result with score i is at lines[i]. The tests that repeat
    // or remove a line count on this. A count of 300 makes 302 lines and 301 results.
    std::vector<std::string> lines{"Рекорды нашего класса"};
    const char* players[] = {"Вася", "Петя", "Аня"};
    // The remainder picks the player: Вася has scores 3, 6, 9, Петя 1, 4, 7, Аня 2, 5, 8. Levels
    // equal the scores up to 199 and begin again at 0 for score 200.
    for (int i = 1; i <= count; ++i)
        lines.push_back(line(players[i % 3], i, i % 200));
    lines.push_back(line("Новичок", -7, 51, "06.03.2024 10:00:00", false));
    return lines;
}
void writeManyResults(int count) {
    writeBytes(RatingFile.toStdString(), writeRatingLines(manyResults(count)));
}

// The row is one of the shown rows, after sorting and filtering, not a row of the file.
QString cell(const ResultsWindow& window, int row, ResultColumn column) {
    return window.shownResults().index(row, static_cast<int>(column)).data().toString();
}

// The spy sees only what is emitted after this call, so call it right after the change, before any
// other code runs the event loop; a reload that has already ended would be missed. Returns false
// after ten seconds without one.
bool loaded(ResultsWindow& window) {
    QSignalSpy reloaded(&window, &ResultsWindow::reloaded);
    return reloaded.wait(10'000);
}

void clickHeader(ResultsWindow& window, ResultColumn column) {
    // The header's viewport takes the mouse events, and sectionViewportPosition allows for
    // sideways scrolling. The point lies five pixels inside the section's left edge.
    QHeaderView* header = window.table()->horizontalHeader();
    const int section = static_cast<int>(column);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

// Typing as a keyboard of any layout does: QTest::keyClicks takes Latin-1 only.
void type(QWidget* widget, const QString& text) {
    // One event for each UTF-16 unit, which is a whole letter for Cyrillic. sendEvent returns
    // after the widget has handled the event, so a test can check the rows at once.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

bool rowVisible(const ResultsWindow& window, int row) {
    // Both rectangles are in viewport coordinates. A row cut off by the edge counts as not
    // visible, because the whole first cell must fit.
    const QRect cell = window.table()->visualRect(window.shownResults().index(row, 0));
    return cell.isValid() && window.table()->viewport()->rect().contains(cell);
}

// A shown row by its name and score, which tell every row of manyResults apart.
QString rowText(const ResultsWindow& window, int row) {
    return cell(window, row, ResultColumn::Name) + ' ' + cell(window, row, ResultColumn::Score);
}

// Sorted, so that two lists can be compared whatever the order of the table or of the selecting.
// Equal texts stay in the list as often as they are selected.
QStringList selectedRowTexts(const ResultsWindow& window) {
    QStringList texts;
    for (const QModelIndex& row : window.table()->selectionModel()->selectedRows())
        texts << rowText(window, row.row());
    texts.sort();
    return texts;
}

// Qt keeps the current index apart from the selection, so a row can be current without being
// selected. Only a row that is both counts here; otherwise the result is -1.
int currentRow(const ResultsWindow& window) {
    const QModelIndex current = window.table()->selectionModel()->currentIndex();
    return current.isValid() && window.table()->selectionModel()->isRowSelected(current.row())
               ? current.row()
               : -1;
}

} // namespace

// Each test declares its folder before its window, so the window is destroyed first. A slot ending
// in _data supplies the rows for the test of the same name.
class ResultsWindowTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theBestScoreIsFirstAndTheNewestStandsOutInView();
    void aHeaderClickSortsByThatColumn();
    void theSearchAndTheBestOnlySwitchNarrowTheRows();
    void ctrlCCopiesTheSelectedRows();
    void aSaveByTheGameShowsAndKeepsSortSearchAndSelection();
    void aRewriteInPlaceShows();
    void aSelectionOfSeveralRowsSurvivesAReload_data();
    void aSelectionOfSeveralRowsSurvivesAReload();
    void aLargeFileShowsItsFirstLinesWhileTheRestIsRead_data();
    void aLargeFileShowsItsFirstLinesWhileTheRestIsRead();
    void aFileThatCannotBeShownIsOneSentence_data();
    void aFileThatCannotBeShownIsOneSentence();
    void aFileNameHoldingMarkupShowsAsItStands();
};

void ResultsWindowTest::aLargeFileShowsItsFirstLinesWhileTheRestIsRead_data() {
    // A block has one row less than it has lines, because the heading is a line but not a result:
    // 100 lines give 99 rows, 302 lines give 301.
    QTest::addColumn<int>("firstBlockLines");
    QTest::addColumn<int>("firstRows");
    QTest::addColumn<bool>("firstIsWhole");
    // The file: a heading, 300 results and the newest, 302 lines.
    QTest::newRow("a block of 100 lines") << 100 << 99 << false;
    // The one line left out is the newest result, so all 300 rows of the players show while the
    // file still does not count as whole.
    QTest::newRow("a block of 301 lines, one less than the file") << 301 << 300 << false;
    QTest::newRow("a block as long as the file") << 302 << 301 << true;
}

void ResultsWindowTest::aLargeFileShowsItsFirstLinesWhileTheRestIsRead() {
    QFETCH(int, firstBlockLines);
    QFETCH(int, firstRows);
    QFETCH(bool, firstIsWhole);
    ScratchFolder folder;
    writeManyResults(300);
    // The empty braces leave the reading limits at their default; the third argument is the number
    // of lines in the first block.
    ResultsWindow window(RatingFile, {}, static_cast<std::size_t>(firstBlockLines));
    // A copy of what the window showed at one signal. It has to be taken then, since the window
    // holds only the final state once the loading has ended.
    struct Seen {
        int rows;
        bool whole;
        int newestRow;
        QString message;
        bool othersShown;
    };
    std::vector<Seen> seen;
    // Connected before the window is shown, so the first block cannot slip by unseen.
    connect(&window, &ResultsWindow::rowsShown, &window, [&] {
        // isHidden asks about the list's own state. isVisible would also be false whenever a
        // parent is not on the screen, and would then say nothing about the list.
        seen.push_back({window.shownResults().rowCount(), window.fileResults().whole(),
                        window.fileResults().newestRow(), window.message()->text(),
                        !window.otherLines()->isHidden()});
    });
    window.show();
    QVERIFY(loaded(window));
    QVERIFY(!seen.empty());
    QCOMPARE(seen.front().rows, firstRows);
    QCOMPARE(seen.front().whole, firstIsWhole);
    if (!firstIsWhole) {
        // Nothing claims to be the newest, or all, before the whole file is read.
        QCOMPARE(seen.front().newestRow, -1);
        QVERIFY2(seen.front().message.startsWith(QStringLiteral("Чтение")),
                 qPrintable(seen.front().message));
        QVERIFY(!seen.front().othersShown);
        // Exactly two showings, the first block and then the whole file.
        QCOMPARE(seen.size(), std::size_t{2});
    } else {
        // When the first block holds the whole file there is nothing left to add, so the rows are
        // shown once.
        QCOMPARE(seen.size(), std::size_t{1});
    }
    QCOMPARE(seen.back().rows, 301);
    QVERIFY(seen.back().whole);
    QCOMPARE(cell(window, seen.back().rows - 1, ResultColumn::Name), QStringLiteral("Новичок"));
    // newestRow counts the results of the file from 0, not the shown rows. Here both numbers are
    // 300, since the newest result is last in the file and its score of -7 also puts it last in
    // the table.
    QCOMPARE(seen.back().newestRow, 300);
    QVERIFY(seen.back().othersShown);
}

void ResultsWindowTest::theBestScoreIsFirstAndTheNewestStandsOutInView() {
    ScratchFolder folder;
    writeManyResults(300);
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    QCOMPARE(window.shownResults().rowCount(), 301);
    QCOMPARE(cell(window, 0, ResultColumn::Score), QString("300"));
    QCOMPARE(cell(window, 1, ResultColumn::Score), QString("299"));
    QCOMPARE(cell(window, 300, ResultColumn::Name), QString("Новичок"));
    QCOMPARE(cell(window, 300, ResultColumn::PassMark), QString("не прошел,"));
    QCOMPARE(cell(window, 300, ResultColumn::Date), QString("06.03.2024 10:00:00"));

    // Only a highlighted row has a valid background; the others leave the role empty. Checking row
    // 299, the direct neighbour, shows that the highlight covers no more than the one row.
    const auto background = [&](int row) {
        return window.shownResults().index(row, 0).data(Qt::BackgroundRole);
    };
    QVERIFY(background(300).isValid());
    QVERIFY(!background(0).isValid());
    QVERIFY(!background(299).isValid());
    QVERIFY2(rowVisible(window, 300), "the newest result is out of view");
    // Shows that the table is too long for the window and was really scrolled. If all rows fitted,
    // the check before would prove nothing.
    QVERIFY(!rowVisible(window, 0));

    // The heading is shown apart, not in the table.
    QVERIFY(window.otherLines()->isVisible());
    QCOMPARE(window.otherLines()->model()->rowCount(), 1);
    QCOMPARE(window.otherLines()->model()->index(0, 0).data().toString(),
             QString("Рекорды нашего класса"));
    // 301 counts the results; with the heading, the file has 302 lines.
    QVERIFY2(window.message()->text().contains("301"), qPrintable(window.message()->text()));
}

void ResultsWindowTest::aHeaderClickSortsByThatColumn() {
    ScratchFolder folder;
    // As text "12.01.2023" > "05.03.2024" and "9" > "10" > "-5".
    writeBytes("Rating.dat", writeRatingLines({line("Петя", 10, 60, "12.01.2023 23:00:00"),
                                               line("Аня", -5, 9, "05.03.2024 07:08:10"),
                                               line("Вася", 9, 100, "05.03.2024 07:08:09")}));
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    const auto column = [&](ResultColumn which) {
        QStringList cells;
        for (int row = 0; row < window.shownResults().rowCount(); ++row)
            cells << cell(window, row, which);
        return cells;
    };
    // Before any click the order is by score as a number, from the highest down. As text, 9 would
    // come before 10.
    QCOMPARE(column(ResultColumn::Score), QStringList({"10", "9", "-5"}));

    clickHeader(window, ResultColumn::Date);
    // Two of the dates differ by a single second, so the time has to take part in the order. A
    // sort by text would put 12.01.2023 next to 07:08:10, which neither list allows.
    const QStringList datesUp{"12.01.2023 23:00:00", "05.03.2024 07:08:09", "05.03.2024 07:08:10"};
    const QStringList datesDown{"05.03.2024 07:08:10", "05.03.2024 07:08:09",
                                "12.01.2023 23:00:00"};
    const QStringList dates = column(ResultColumn::Date);
    // Which direction the first click gives is left open; the second click must give the opposite
    // one.
    QVERIFY2(dates == datesUp || dates == datesDown, qPrintable(dates.join(" | ")));
    clickHeader(window, ResultColumn::Date);
    QCOMPARE(column(ResultColumn::Date), dates == datesUp ? datesDown : datesUp);

    clickHeader(window, ResultColumn::Level);
    const QStringList levels = column(ResultColumn::Level);
    // Sorted by date, the levels stand as 60, 100, 9 or the reverse. Neither is accepted here, so
    // a click that did nothing fails.
    QVERIFY2(levels == QStringList({"9", "60", "100"}) || levels == QStringList({"100", "60", "9"}),
             qPrintable(levels.join(" ")));
    clickHeader(window, ResultColumn::Name);
    const QStringList names = column(ResultColumn::Name);
    // By level the names stand as Аня, Петя, Вася or the reverse, so again the order left by the
    // last click would not pass.
    QVERIFY2(names == QStringList({"Аня", "Вася", "Петя"}) ||
                 names == QStringList({"Петя", "Вася", "Аня"}),
             qPrintable(names.join(" ")));
}

void ResultsWindowTest::theSearchAndTheBestOnlySwitchNarrowTheRows() {
    ScratchFolder folder;
    writeManyResults(30);
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));

    // The letters differ in case from the name and are only part of it. Вася has every third score
    // up to 30, which makes ten rows.
    type(window.search(), "вАс");
    QCOMPARE(window.shownResults().rowCount(), 10);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(cell(window, row, ResultColumn::Name), QString("Вася"));
    QCOMPARE(cell(window, 0, ResultColumn::Score), QString("30"));

    // The switch works on top of the search: of the ten rows for Вася only the one with score 30
    // stays.
    QTest::mouseClick(window.bestOnly(), Qt::LeftButton);
    QCOMPARE(window.shownResults().rowCount(), 1);
    QCOMPARE(cell(window, 0, ResultColumn::Score), QString("30"));

    window.search()->clear();
    QStringList best;
    for (int row = 0; row < window.shownResults().rowCount(); ++row)
        best << cell(window, row, ResultColumn::Name) + " " +
                    cell(window, row, ResultColumn::Score);
    // With the search gone, each player has one row, the best one, still ordered by score. Новичок
    // has a single result, so -7 is his best.
    QCOMPARE(best, QStringList({"Вася 30", "Аня 29", "Петя 28", "Новичок -7"}));

    QTest::mouseClick(window.bestOnly(), Qt::LeftButton);
    // With both filters off, all 31 results are back: 30 from the players and the newest.
    QCOMPARE(window.shownResults().rowCount(), 31);
}

void ResultsWindowTest::ctrlCCopiesTheSelectedRows() {
    ScratchFolder folder;
    writeBytes("Rating.dat", writeRatingLines({line("Аня\tМария", 5, 51), line("Вася", 7, 52)}));
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    window.table()->selectAll();
    // The focus goes to the table, because Ctrl+C in a text field would concern that field's own
    // text.
    window.table()->setFocus();
    QTest::keyClick(window.table(), Qt::Key_C, Qt::ControlModifier);
    // The rows are copied in the order shown, 7 before 5, though the file has them the other way
    // round. The tab inside the name is written as a backslash and a t, so that it does not split
    // the field.
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Вид\tИмя\tДата\tИтог\tСчёт\tСложность\n"
                     "результат\tВася\t05.03.2024 07:08:09\tПрошел!\t7\t52\n"
                     "результат\tАня\\tМария\t05.03.2024 07:08:09\tПрошел!\t5\t51\n"));
}

void ResultsWindowTest::aSaveByTheGameShowsAndKeepsSortSearchAndSelection() {
    ScratchFolder folder;
    writeManyResults(30);
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    clickHeader(window, ResultColumn::Level);
    // Remembered and compared later, so the test does not depend on which direction a first click
    // gives.
    const Qt::SortOrder order = window.table()->horizontalHeader()->sortIndicatorOrder();
    // Of the four names only Петя holds this letter, which leaves ten rows.
    type(window.search(), "т"); // Петя
    QCOMPARE(window.shownResults().rowCount(), 10);
    window.table()->selectRow(7);
    // The row is remembered by its name and score, as its number may change when the new result
    // comes in. All ten rows have the same name, so the score is what tells them apart.
    const QString selectedName = cell(window, 7, ResultColumn::Name);
    const QString selectedScore = cell(window, 7, ResultColumn::Score);

    // The game's own save: the file is replaced by a rename.
    struct stat before {};
    // A file put in place by a rename has another inode number than the one it replaces. Comparing
    // the two numbers proves that this test covers a replacement; aRewriteInPlaceShows covers the
    // other way.
    QCOMPARE(::stat("Rating.dat", &before), 0);
    SaveRating("Rating.dat", line("Тёма", 1000, 1, "07.03.2024 12:00:00"));
    struct stat after {};
    QCOMPARE(::stat("Rating.dat", &after), 0);
    QVERIFY2(before.st_ino != after.st_ino, "the save did not replace the file");
    QVERIFY(loaded(window));

    // Тёма matches the search too, as case does not matter, so the ten rows become eleven.
    QCOMPARE(window.shownResults().rowCount(), 11);
    QCOMPARE(window.search()->text(), QString("т"));
    QCOMPARE(window.table()->horizontalHeader()->sortIndicatorSection(),
             static_cast<int>(ResultColumn::Level));
    // The arrow in the header and the order the model really uses are separate things, and both
    // have to survive the reload.
    QCOMPARE(window.shownResults().view().sortColumn, ResultColumn::Level);
    QCOMPARE(window.table()->horizontalHeader()->sortIndicatorOrder(), order);
    // Level 1 sorts to one end; the row selected before is still selected.
    const int selected = currentRow(window);
    QVERIFY(selected >= 0);
    QCOMPARE(cell(window, selected, ResultColumn::Name), selectedName);
    QCOMPARE(cell(window, selected, ResultColumn::Score), selectedScore);
    // The new result is the newest, highlighted and in view.
    const int newest = window.shownResults().rowOfSource(window.fileResults().newestRow());
    QCOMPARE(cell(window, newest, ResultColumn::Name), QString("Тёма"));
    QVERIFY(window.shownResults().index(newest, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(rowVisible(window, newest));

    // A second save right after the first shows as well.
    SaveRating("Rating.dat", line("Тёма", 1001, 1, "07.03.2024 12:00:01"));
    // The first save replaced the file that was being watched, so this reload shows that the
    // watching goes on with the new one.
    QVERIFY(loaded(window));
    QCOMPARE(window.shownResults().rowCount(), 12);
}

// However the lines moved: a save adds one at the end, an editor may add
// one at the top, so every result has another row, or remove one.
void ResultsWindowTest::aSelectionOfSeveralRowsSurvivesAReload_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a save by the game") << "save";
    QTest::newRow("a result added at the top") << "top";
    QTest::newRow("a selected result removed") << "removed";
    QTest::newRow("a result saved twice, both selected") << "twice";
}

// The selected rows are compared by name and score, never by row number, since the reload may give
// each result another row.
void ResultsWindowTest::aSelectionOfSeveralRowsSurvivesAReload() {
    QFETCH(QString, change);
    ScratchFolder folder;
    std::vector<std::string> lines = manyResults(30);
    // The same line twice: both rows are selected and both stay so.
    lines.push_back(lines[5]);
    writeBytes(RatingFile.toStdString(), writeRatingLines(lines));
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    clickHeader(window, ResultColumn::Level);

    // Two runs of rows and one apart, the current one in the middle.
    QItemSelectionModel& selection = *window.table()->selectionModel();
    // Adds whole rows to the selection and keeps what is already selected, so the calls below
    // build on each other. The numbers are shown rows, here in the order by level.
    const auto selectRows = [&](int first, int last) {
        selection.select(QItemSelection(window.shownResults().index(first, 0),
                                        window.shownResults().index(last, 0)),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    selectRows(2, 4);
    selectRows(9, 9);
    selectRows(20, 23);
    // Both rows of score 5 are selected here. Selecting a row that is already in the selection
    // changes nothing.
    if (change == "twice") {
        for (int row = 0; row < window.shownResults().rowCount(); ++row)
            if (cell(window, row, ResultColumn::Score) == "5")
                selectRows(row, row);
    }
    // NoUpdate moves only the current index. The default of a click would clear the other rows.
    // Row 9 is already selected, as currentRow requires.
    selection.setCurrentIndex(window.shownResults().index(9, 0), QItemSelectionModel::NoUpdate);
    // Taken before the file changes, because the row numbers mean nothing afterwards.
    QStringList expected = selectedRowTexts(window);
    const QString current = rowText(window, 9);

    if (change == "save" || change == "twice") {
        SaveRating("Rating.dat", line("Тёма", 1000, 1, "07.03.2024 12:00:00"));
    } else if (change == "top") {
        // Inserted after the heading, so the row of each result in the file grows by one while its
        // text stays the same.
        lines.insert(lines.begin() + 1, line("Первый", 500, 3, "01.01.2024 00:00:01"));
        writeBytes(RatingFile.toStdString(), writeRatingLines(lines));
    } else {
        // Row 3 lies in the selected run 2 to 4 and is not the current row, so the current row has
        // to come through the reload although a selected neighbour goes.
        const QString removed = rowText(window, 3);
        expected.removeOne(removed);
        // The score doubles as the index into manyResults, as lines[i] has score i. By level, row
        // 3 is score 4 or score 28, depending on the direction. It is never the repeated 5 nor
        // Новичок, whose -7 would be no index.
        const int score = cell(window, 3, ResultColumn::Score).toInt();
        lines.erase(std::find(lines.begin(), lines.end(), manyResults(30)[score]));
        writeBytes(RatingFile.toStdString(), writeRatingLines(lines));
    }
    QVERIFY(loaded(window));

    QCOMPARE(selectedRowTexts(window), expected);
    QVERIFY(currentRow(window) >= 0);
    QCOMPARE(rowText(window, currentRow(window)), current);
    // The same rows again after a change of order.
    clickHeader(window, ResultColumn::Name);
    // The rows now stand in another order, so a selection kept by row numbers would hold other
    // results.
    QCOMPARE(selectedRowTexts(window), expected);
}

void ResultsWindowTest::aRewriteInPlaceShows() {
    ScratchFolder folder;
    writeManyResults(3);
    ResultsWindow window(RatingFile);
    window.show();
    QVERIFY(loaded(window));
    // Three results of the players and the newest.
    QCOMPARE(window.shownResults().rowCount(), 4);

    struct stat before {};
    QCOMPARE(::stat("Rating.dat", &before), 0);
    QFile file(RatingFile);
    // Truncating empties the file but keeps its inode, unlike the rename of a save. The comparison
    // of the inode numbers below makes sure of it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(line("Редактор", 77) + "\r\n" + line("Правка", 78)));
    // Closing writes out what is still buffered, so the reload finds both lines.
    file.close();
    struct stat after {};
    QCOMPARE(::stat("Rating.dat", &after), 0);
    QCOMPARE(before.st_ino, after.st_ino);
    QVERIFY(loaded(window));
    QCOMPARE(window.shownResults().rowCount(), 2);
    // 78 is the higher score, so the second line of the file comes first.
    QCOMPARE(cell(window, 0, ResultColumn::Name), QString("Правка"));
    // The new content has no heading, so the list that showed the old one has to go.
    QVERIFY(!window.otherLines()->isVisible());
}

void ResultsWindowTest::aFileThatCannotBeShownIsOneSentence_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("missing") << "missing"
                             << "Файла рейтинга Rating.dat нет: результаты ещё не сохранялись.";
    QTest::newRow("unreadable") << "unreadable"
                                << "Файл рейтинга Rating.dat не удаётся прочитать.";
    QTest::newRow("a folder") << "folder"
                              << "Rating.dat — не файл рейтинга.";
    QTest::newRow("a picture") << "binary"
                               << "Rating.dat — не файл рейтинга.";
    QTest::newRow("too large") << "bytes"
                               << "Файл рейтинга Rating.dat больше, чем читает игра: до 4 096 байт "
                                  "и до 50 строк.";
    QTest::newRow("too many lines") << "lines"
                                    << "Файл рейтинга Rating.dat больше, чем читает игра: до 4 096 "
                                       "байт и до 50 строк.";
}

void ResultsWindowTest::aFileThatCannotBeShownIsOneSentence() {
    QFETCH(QString, problem);
    QFETCH(QString, sentence);
    ScratchFolder folder;
    // Small limits let a few bytes reach each refusal: 4,097 bytes and 51 lines are each one over.
    const RatingLimits limits{4096, 50};
    FileAccessChecks checks;
    if (problem == "unreadable") {
        // An administrator's process, for one, may read a file despite its mode, and then this
        // refusal cannot be brought about.
        if (!checks.enforced())
            QSKIP("this process reads every file whatever its permissions");
        writeManyResults(3);
        // The mode is taken away after the writing. The file holds good results, so only the
        // missing permission can cause the sentence.
        QCOMPARE(::chmod("Rating.dat", 0), 0);
    } else if (problem == "folder") {
        QVERIFY(QDir().mkdir(RatingFile));
    } else if (problem == "binary") {
        // The length is given because the zeros would otherwise end the string after three bytes.
        writeBytes("Rating.dat", std::string("BM\x36\0\0\0\0\0", 8));
    } else if (problem == "bytes") {
        // A single line, so only the limit on bytes is passed.
        writeBytes("Rating.dat", std::string(4097, 'x'));
    } else if (problem == "lines") {
        // Only 51 bytes, so here the limit on lines alone is passed.
        writeBytes("Rating.dat", std::string(51, '\n'));
    }

    ResultsWindow window(RatingFile, limits);
    window.show();
    // A read that ends in a refusal also emits reloaded; without that this wait would fail.
    QVERIFY(loaded(window));
    // Russian thousands are grouped by no-break spaces.
    QCOMPARE(window.message()->text().replace(QChar(0xA0), u' '), sentence);
    QCOMPARE(window.shownResults().rowCount(), 0);
    QVERIFY(!window.otherLines()->isVisible());

    // Each change reads the file again, still without a box; a good file
    // then shows.
    if (problem != "missing") {
        if (problem == "folder")
            QVERIFY(QDir().rmdir(RatingFile));
        else
            QVERIFY(QFile::remove(RatingFile));
        // Removing a file takes rights on its folder, not on the file, so this also works for the
        // one with mode 0.
        QVERIFY(loaded(window));
        QCOMPARE(window.message()->text(),
                 QString("Файла рейтинга Rating.dat нет: результаты ещё не сохранялись."));
    }
    writeBytes("Rating.dat", writeRatingLines({line("Вася", 5)}));
    // The file now appears where there was none, so the window has to notice new files and not
    // only changes to one it has read.
    QVERIFY(loaded(window));
    QCOMPARE(window.shownResults().rowCount(), 1);
    QCOMPARE(window.message()->text(), QString("Результатов: 1."));
}

// What the sentence shows, as a player selecting it gets it: the name of the
// file letter for letter, its markup not read as such.
void ResultsWindowTest::aFileNameHoldingMarkupShowsAsItStands() {
    ScratchFolder folder;
    // Read as markup, this name would be shown in bold, without its tags, and with the entity
    // turned into a plain ampersand. No such file exists, so the sentence for a missing file
    // carries the name.
    ResultsWindow window("<b>Рейтинг</b>&amp;.dat");
    window.show();
    QVERIFY(loaded(window));
    const QString sentence =
        "Файла рейтинга <b>Рейтинг</b>&amp;.dat нет: результаты ещё не сохранялись.";
    QCOMPARE(window.message()->text(), sentence);
    // text() returns the string that was set, whatever the label makes of it. The selected text
    // comes from what is displayed, so only this check would notice tags that were swallowed.
    window.message()->setSelection(0, static_cast<int>(sentence.size()));
    QCOMPARE(window.message()->selectedText(), sentence);
}

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
