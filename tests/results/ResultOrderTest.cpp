// SPDX-License-Identifier: GPL-3.0-or-later
// The order the results show in: numbers as numbers, dates as dates (and
// texts that are no dates after them, as text), names alphabetically; the
// search by name and each player's best.

#include "ResultOrder.h"
#include "RatingLine.h"
#include "ResultTable.h"

#include <QTest>

using namespace plimtok;

namespace {

// Name, date, pass mark, score and level of a line as the game writes it.
std::string line(const std::string& name, const std::string& date, bool passed, int score,
                 int level) {
    return formatRatingLine(
        {name, date, passed, static_cast<std::int16_t>(score), static_cast<std::uint8_t>(level)});
}

ResultTable sampleTable() {
    std::vector<std::string> lines{
        line("Вася", "05.03.2024 07:08:09", true, 9, 60),   // 0
        "Рекорды нашего класса",                            // a heading
        line("петя", "12.01.2023 23:00:00", false, 10, 51), // 1
        line("Аня", "05.03.2024 07:08:10", true, -5, 52),   // 2
        line("Вася", "когда-то", true, 100, 58),            // 3: no date
        line("Яна", "29.02.2024", false, 10, 53),           // 4
        line("Петя", "01.01.2025 00:00:01", true, 10, 70),  // 5
        line("Вася", "апрель", false, 100, 61),             // 6: no date
    };
    return ResultTable::fromLines(std::move(lines), QLocale(QLocale::Russian, QLocale::Russia));
}

using Rows = std::vector<std::uint32_t>;

Rows ordered(ResultColumn column, Qt::SortOrder order, const QString& filter = {},
             bool bestOnly = false) {
    const ResultTable table = sampleTable();
    return orderResults(table, {column, order, filter, bestOnly});
}

} // namespace

class ResultOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void theTableKeepsResultsAndOtherLinesInFileOrder();
    void eachColumnSortsByItsKind_data();
    void eachColumnSortsByItsKind();
    void theSearchFindsPartsOfNamesInAnyCase();
    void bestOnlyKeepsEachPlayersHighestScore();
};

void ResultOrderTest::theTableKeepsResultsAndOtherLinesInFileOrder() {
    const ResultTable table = sampleTable();
    QCOMPARE(table.results().size(), 7u);
    QCOMPARE(table.otherLines().size(), 1u);
    QCOMPARE(table.text(table.otherLines()[0]), QString("Рекорды нашего класса"));
    QCOMPARE(table.otherLines()[0].fileLine, 1u);
    QCOMPARE(table.name(table.results()[1]), QString("петя"));
    // The same name is kept once.
    QCOMPARE(table.nameCount(), 5u);
    QCOMPARE(table.name(table.results()[6]), QString("Вася"));
    QCOMPARE(table.dateText(table.results()[6]), QString("апрель"));
    QVERIFY(!table.results()[6].dated);
    QVERIFY(table.results()[4].dated);
}

void ResultOrderTest::eachColumnSortsByItsKind_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<Rows>("expected");
    // Ties go by score, best first, then the newer line first.
    QTest::newRow("score, best first: numbers, not texts")
        << int(ResultColumn::Score) << int(Qt::DescendingOrder) << Rows{6, 3, 5, 4, 1, 0, 2};
    QTest::newRow("score, lowest first")
        << int(ResultColumn::Score) << int(Qt::AscendingOrder) << Rows{2, 0, 5, 4, 1, 6, 3};
    QTest::newRow("level") << int(ResultColumn::Level) << int(Qt::AscendingOrder)
                           << Rows{1, 2, 4, 3, 0, 6, 5};
    // 2023 before 2024 though "12.01" > "05.03" as text; a date alone is
    // its midnight; texts that are no dates after all dates, as text.
    QTest::newRow("dates as dates, then texts")
        << int(ResultColumn::Date) << int(Qt::AscendingOrder) << Rows{1, 4, 0, 2, 5, 6, 3};
    QTest::newRow("dates, newest first")
        << int(ResultColumn::Date) << int(Qt::DescendingOrder) << Rows{3, 6, 5, 2, 0, 4, 1};
    // Alphabetical, case aside: "петя" and "Петя" together, "Яна" last.
    QTest::newRow("names") << int(ResultColumn::Name) << int(Qt::AscendingOrder)
                           << Rows{2, 6, 3, 0, 5, 1, 4};
    QTest::newRow("pass mark") << int(ResultColumn::PassMark) << int(Qt::AscendingOrder)
                               << Rows{6, 4, 1, 3, 5, 0, 2};
}

void ResultOrderTest::eachColumnSortsByItsKind() {
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(Rows, expected);
    const Rows rows = ordered(static_cast<ResultColumn>(column), static_cast<Qt::SortOrder>(order));
    if (column != int(ResultColumn::Name)) {
        QCOMPARE(rows, expected);
        return;
    }
    // Whether "петя" or "Петя" comes first is the collation's choice.
    const ResultTable table = sampleTable();
    const auto names = [&](const Rows& which) {
        QStringList list;
        for (const std::uint32_t row : which)
            list << table.name(table.results()[row]).toLower();
        return list;
    };
    QCOMPARE(names(rows), names(expected));
}

void ResultOrderTest::theSearchFindsPartsOfNamesInAnyCase() {
    QCOMPARE(ordered(ResultColumn::Score, Qt::DescendingOrder, "ПЕТ"), (Rows{5, 1}));
    QCOMPARE(ordered(ResultColumn::Score, Qt::DescendingOrder, "с"), (Rows{6, 3, 0}));
    QCOMPARE(ordered(ResultColumn::Score, Qt::DescendingOrder, "Коля"), Rows{});
}

void ResultOrderTest::bestOnlyKeepsEachPlayersHighestScore() {
    // Вася's two 100s: the higher level wins. "петя" and "Петя" are two
    // names, as the game wrote them.
    QCOMPARE(ordered(ResultColumn::Score, Qt::DescendingOrder, {}, true), (Rows{6, 5, 4, 1, 2}));
    QCOMPARE(ordered(ResultColumn::Score, Qt::DescendingOrder, "вася", true), Rows{6});
}

QTEST_GUILESS_MAIN(ResultOrderTest)
#include "ResultOrderTest.moc"
