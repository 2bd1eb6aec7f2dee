// SPDX-License-Identifier: GPL-3.0-or-later
// The dates of result lines as sort keys: a date the game wrote in a
// locale sorts as that date and time.

#include "DateSortKeys.h"
#include "RatingDateTime.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

using namespace plimtok;

// Writes known moments as result-line text with ratingDateTimeText, reads them back through
// DateSortKeys and compares the keys with numbers worked out here. A key is the Julian day times
// 86400 plus the seconds since midnight, so a plain number comparison puts dates in time order.
// Text that is not a complete, valid date must give no key at all.
class DateSortKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void datesReadInTheLocaleTheyWereWrittenIn_data();
    void datesReadInTheLocaleTheyWereWrittenIn();
    void aDateOfTheCLocaleReadsInAnyLocale();
    void aTextThatIsNoDateHasNoKey();
};

void DateSortKeysTest::datesReadInTheLocaleTheyWereWrittenIn_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    // An hour past noon shows whether the half of the day survives in locales with a 12-hour
    // clock. Midnight, which such clocks write as 12, is paired with a leap day.
    const QDateTime evening(QDate(2024, 3, 5), QTime(19, 8, 9));
    const QDateTime morning(QDate(2031, 12, 24), QTime(7, 0, 1));
    const QDateTime midnight(QDate(2024, 2, 29), QTime(0, 0, 0));
    for (const char* locale : {"ru_RU", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "C"}) {
        QTest::addRow("%s evening", locale) << locale << evening;
        QTest::addRow("%s morning", locale) << locale << morning;
        QTest::addRow("%s midnight", locale) << locale << midnight;
    }
}

void DateSortKeysTest::datesReadInTheLocaleTheyWereWrittenIn() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    DateSortKeys keys{QLocale(locale)};
    const std::string text = ratingDateTimeText(when, QLocale(locale));
    const auto key = keys.keyOf(text);
    // QFAIL returns from the test, so value() is reached only when there is a key.
    if (!key)
        QFAIL(text.c_str());
    // For 19:08:09 the second part is 68400 + 480 + 9 = 68889.
    const std::int64_t expected =
        when.date().toJulianDay() * 86400 + when.time().msecsSinceStartOfDay() / 1000;
    QCOMPARE(key.value(), expected);
}

void DateSortKeysTest::aDateOfTheCLocaleReadsInAnyLocale() {
    const QDateTime when(QDate(2024, 3, 5), QTime(19, 8, 9));
    DateSortKeys keys{QLocale(QLocale::Russian, QLocale::Russia)};
    const auto key = keys.keyOf(ratingDateTimeText(when, QLocale::c()));
    if (!key)
        QFAIL("the C locale's date has no key");
    QCOMPARE(key.value(),
             when.date().toJulianDay() * 86400 + qint64{19} * 3600 + qint64{8} * 60 + 9);
    // And a later time of the same day sorts later.
    const auto later = keys.keyOf(ratingDateTimeText(when.addSecs(1), QLocale::c()));
    if (!later)
        QFAIL("a second later has no key");
    QVERIFY(later.value() > key.value());
}

void DateSortKeysTest::aTextThatIsNoDateHasNoKey() {
    DateSortKeys keys{QLocale(QLocale::Russian, QLocale::Russia)};
    // In turn: a word, hour 25, day 32 of month 13, an unknown day-half marker, a time without a
    // date, and a good date with words after it.
    for (const char* text : {"вчера", "05.03.2024 25:00:00", "32.13.2024", "05.03.2024 7:08:09 XM",
                             "12:00", "05.03.2024 07:08:09 и ещё"})
        QVERIFY2(!keys.keyOf(text), text);
}

QTEST_GUILESS_MAIN(DateSortKeysTest)
#include "DateSortKeysTest.moc"
