// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingLine.h"
#include "GameTexts.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace plimtok;

// Checks the text of a rating line in two parts: the joining of the fields, and the date and time
// text for a given locale. Qt Test runs each checking slot once per row of the table built by its
// namesake ending in _data, and QFETCH takes the values by column name and type, so both must
// agree. The line is built with the fixed text "DT" as its date, which keeps the joining rows free
// of clock and locale.
class RatingLineTest : public QObject {
    Q_OBJECT

  private slots:
    void theLineJoinsItsFieldsInOrder_data();
    void theLineJoinsItsFieldsInOrder();
    void dateAndTimeFollowTheLocale_data();
    void dateAndTimeFollowTheLocale();
};

void RatingLineTest::theLineJoinsItsFieldsInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passMark");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");

    const QString notPassed = texts::PassMarkNotPassed;
    const QString passed = texts::PassMarkPassed;
    QTest::newRow("first final victory")
        << "Вася" << notPassed << 250 << 51
        << "Имя:Вася Дата:DT не прошел, не жулил! Счет:250 Сложность:51";
    QTest::newRow("a later one") << "Вася" << passed << 1234 << 60
                                 << "Имя:Вася Дата:DT Прошел! не жулил! Счет:1234 Сложность:60";
    // After "Новая кампания" with the dialog dismissed the name is one space.
    QTest::newRow("one-space name")
        << " " << passed << 0 << 1 << "Имя:  Дата:DT Прошел! не жулил! Счет:0 Сложность:1";
    // An empty name still leaves the separator, so one space stands before "Дата:", where the
    // one-space name above gives two.
    QTest::newRow("empty name") << "" << notPassed << 5 << 1
                                << "Имя: Дата:DT не прошел, не жулил! Счет:5 Сложность:1";
    QTest::newRow("name with spaces kept as is")
        << "  Анна  Мария " << passed << 7 << 2
        << "Имя:  Анна  Мария  Дата:DT Прошел! не жулил! Счет:7 Сложность:2";
    // These are the least value of a 16-bit signed score and the greatest of an 8-bit level.
    QTest::newRow("negative score, top level")
        << "x" << passed << -32768 << 255
        << "Имя:x Дата:DT Прошел! не жулил! Счет:-32768 Сложность:255";
    QTest::newRow("level 0 after wrapping")
        << "x" << passed << 32767 << 0 << "Имя:x Дата:DT Прошел! не жулил! Счет:32767 Сложность:0";
}

void RatingLineTest::theLineJoinsItsFieldsInOrder() {
    QFETCH(QString, name);
    QFETCH(QString, passMark);
    QFETCH(int, score);
    QFETCH(int, level);
    QFETCH(QString, expected);

    // The table holds plain ints, narrowed here to the types of the result. Rows must stay within
    // -32768..32767 and 0..255, since a level of 256 would silently become 0.
    const RatingResult result{name.toStdString(), passMark.toStdString(),
                              static_cast<std::int16_t>(score), static_cast<std::uint8_t>(level)};
    QCOMPARE(QString::fromStdString(FormatRatingLine(result, "DT")), expected);
}

void RatingLineTest::dateAndTimeFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    // Locales are named outright so that the expected texts do not depend on the settings of the
    // machine.
    const QLocale russian("ru_RU");
    const QLocale english("en_US");
    const QDate date(2024, 3, 5);
    QTest::newRow("ru_RU") << russian << QDateTime(date, QTime(7, 8, 9)) << "05.03.2024 07:08:09";
    QTest::newRow("en_US morning")
        << english << QDateTime(date, QTime(7, 8, 9)) << "3/5/24 7:08:09 AM";
    QTest::newRow("en_US evening")
        << english << QDateTime(date, QTime(19, 0, 0)) << "3/5/24 7:00:00 PM";
    QTest::newRow("C") << QLocale::c() << QDateTime(date, QTime(23, 59, 59))
                       << "5 Mar 2024 23:59:59";
    // The long time format ends in a time-zone name, which the line leaves out.
    QTest::newRow("no zone name for a UTC time")
        << russian << QDateTime(date, QTime(7, 8, 9), QTimeZone::utc()) << "05.03.2024 07:08:09";
    // The zone is three hours east of UTC, yet 7:08:09 stays 7:08:09: the clock time is shown as
    // given, not converted.
    QTest::newRow("no zone name in en_US")
        << english << QDateTime(date, QTime(7, 8, 9), QTimeZone(3 * 3600)) << "3/5/24 7:08:09 AM";
    QTest::newRow("midnight: date only")
        << russian << QDateTime(date, QTime(0, 0, 0)) << "05.03.2024";
    // Only whole seconds decide whether the time is shown: 00:00:00.999 gives the date alone,
    // 00:00:01 brings the time back.
    QTest::newRow("milliseconds past midnight do not count")
        << russian << QDateTime(date, QTime(0, 0, 0, 999)) << "05.03.2024";
    QTest::newRow("one second past midnight")
        << russian << QDateTime(date, QTime(0, 0, 1)) << "05.03.2024 00:00:01";
    QTest::newRow("midnight in en_US") << english << QDateTime(date, QTime(0, 0, 0)) << "3/5/24";
    // Hour and second are zero here, so the minute alone must bring the time back. The 12-hour
    // clock writes hour 0 as 12.
    QTest::newRow("one minute past midnight in en_US")
        << english << QDateTime(date, QTime(0, 1, 0)) << "3/5/24 12:01:00 AM";
}

void RatingLineTest::dateAndTimeFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(RatingDateTimeText(when, locale)), expected);
}

QTEST_GUILESS_MAIN(RatingLineTest)
#include "RatingLineTest.moc"
