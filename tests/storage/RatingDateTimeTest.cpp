// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingDateTime.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace plimtok;

// Checks the text ratingDateTimeText() makes of a moment in a given locale, one table row per
// case. The date comes in the locale's short form and the time follows with its seconds but
// without a zone name. At midnight, judged to the whole second, the time is left out.
class RatingDateTimeTest : public QObject {
    Q_OBJECT

  private slots:
    void dateAndTimeFollowTheLocale_data();
    void dateAndTimeFollowTheLocale();
};

void RatingDateTimeTest::dateAndTimeFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    const QLocale russian("ru_RU");
    const QLocale english("en_US");
    // Day and month are different single digits, so the rows show both their order and their
    // padding: 05.03 in Russian, 3/5 in en_US.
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
    // A fixed offset of three hours from UTC. The clock reading stays 7:08:09, so the moment is
    // not converted to local time.
    QTest::newRow("no zone name in en_US")
        << english << QDateTime(date, QTime(7, 8, 9), QTimeZone(3 * 3600)) << "3/5/24 7:08:09 AM";
    QTest::newRow("midnight: date only")
        << russian << QDateTime(date, QTime(0, 0, 0)) << "05.03.2024";
    // 00:00:00.999 still counts as midnight, while 00:00:01 below does not.
    QTest::newRow("milliseconds past midnight do not count")
        << russian << QDateTime(date, QTime(0, 0, 0, 999)) << "05.03.2024";
    QTest::newRow("one second past midnight")
        << russian << QDateTime(date, QTime(0, 0, 1)) << "05.03.2024 00:00:01";
    QTest::newRow("midnight in en_US") << english << QDateTime(date, QTime(0, 0, 0)) << "3/5/24";
    // Hour 0 reads as 12 on a twelve-hour clock. The row also shows that the hour alone does not
    // make a midnight.
    QTest::newRow("one minute past midnight in en_US")
        << english << QDateTime(date, QTime(0, 1, 0)) << "3/5/24 12:01:00 AM";
}

void RatingDateTimeTest::dateAndTimeFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    // Compared as QString so that a failure prints readable text.
    QCOMPARE(QString::fromStdString(ratingDateTimeText(when, locale)), expected);
}

QTEST_GUILESS_MAIN(RatingDateTimeTest)
#include "RatingDateTimeTest.moc"
