// SPDX-License-Identifier: GPL-3.0-or-later
// The results window for a player who reads it with a screen reader or works
// it by the keyboard alone: the window and its controls named, the newest
// result the current, selected row, Tab out of the table, the columns sorted
// by keys, and Qt's own texts in Russian.

#include "QtRussianTexts.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ResultColumn.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "SaveRating.h"
#include "ScratchFolder.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

std::string line(const std::string& name, int score, const std::string& date) {
    return formatRatingLine({name, date, true, static_cast<std::int16_t>(score), 60});
}

// Three results and a heading; the newest has the middle score, so it is
// the second row by score and the last in the file.
void writeResults() {
    writeBytes("Rating.dat", writeRatingLines({"Рекорды", line("Вася", 30, "05.03.2024 07:08:09"),
                                               line("Петя", 10, "06.03.2024 07:08:09"),
                                               line("Аня", 20, "07.03.2024 07:08:09")}));
}

// Shows the window and waits until it is active and has read the file; the
// read may end before the window is active.
bool shownAndLoaded(ResultsWindow& window) {
    QSignalSpy reloaded(&window, &ResultsWindow::reloaded);
    window.show();
    return QTest::qWaitForWindowActive(&window) && (!reloaded.isEmpty() || reloaded.wait(10'000));
}

QString accessibleName(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

QString nameInRow(const ResultsWindow& window, int row) {
    return window.shownResults().index(row, static_cast<int>(ResultColumn::Name)).data().toString();
}

} // namespace

class ResultsWindowByKeyboardTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theWindowTheTableTheSearchAndTheOtherLinesAreNamed() {
        ScratchFolder folder;
        writeResults();
        ResultsWindow window("Rating.dat");
        QVERIFY(shownAndLoaded(window));
        QCOMPARE(accessibleName(&window), QString("PLIMTOK: рейтинг"));
        QVERIFY(!accessibleName(window.table()).isEmpty());
        // Typed into, the search keeps its name; the placeholder is gone.
        window.search()->setText("x");
        QCOMPARE(accessibleName(window.search()), QString("Поиск по имени"));
        QVERIFY(window.otherLines()->isVisible());
        QCOMPARE(accessibleName(window.otherLines()),
                 QString("Строки файла, которые не результаты:"));
    }

    void theNewestResultIsTheCurrentSelectedRowWhenTheWindowOpens() {
        ScratchFolder folder;
        writeResults();
        ResultsWindow window("Rating.dat");
        QVERIFY(shownAndLoaded(window));
        const QItemSelectionModel* selection = window.table()->selectionModel();
        QVERIFY(selection->currentIndex().isValid());
        const int row = selection->currentIndex().row();
        QCOMPARE(nameInRow(window, row), QString("Аня"));
        QVERIFY(selection->isRowSelected(row));
        QCOMPARE(selection->selectedRows().size(), qsizetype{1});
    }

    void tabLeavesTheTableForTheNextControl() {
        ScratchFolder folder;
        writeResults();
        ResultsWindow window("Rating.dat");
        QVERIFY(shownAndLoaded(window));
        window.table()->setFocus();
        QVERIFY(window.table()->hasFocus());
        QTest::keyClick(window.table(), Qt::Key_Tab);
        QVERIFY2(!window.table()->hasFocus(), "Tab stayed in the table");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(window.table()->hasFocus());
    }

    // Ctrl+Up and Ctrl+Down sort by the current cell's column, as the
    // header's click does, ascending and descending.
    void ctrlUpAndCtrlDownSortByTheCurrentColumn() {
        ScratchFolder folder;
        writeResults();
        ResultsWindow window("Rating.dat");
        QVERIFY(shownAndLoaded(window));
        QTableView* table = window.table();
        table->setFocus();
        const int nameColumn = static_cast<int>(ResultColumn::Name);
        table->setCurrentIndex(window.shownResults().index(0, nameColumn));
        QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), nameColumn);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(nameInRow(window, 0), QString("Аня"));
        QCOMPARE(nameInRow(window, 2), QString("Петя"));
        QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(nameInRow(window, 0), QString("Петя"));
    }

    // Qt's own texts (a field's context menu) speak Russian in the window.
    void qtsOwnTextsAreRussian() {
        QVERIFY2(installQtRussianTexts(*QCoreApplication::instance()),
                 "Qt's Russian translations are not installed (qt6-translations-l10n)");
        const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
        QVERIFY2(undo != "&Undo", qPrintable(undo));
        QVERIFY2(undo.contains(QRegularExpression("[А-Яа-я]")), qPrintable(undo));
    }
};

QTEST_MAIN(ResultsWindowByKeyboardTest)
#include "ResultsWindowByKeyboardTest.moc"
