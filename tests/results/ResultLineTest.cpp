// SPDX-License-Identifier: GPL-3.0-or-later
// The result line read back: every line the game's own formatter writes
// parses to the fields it was written from, whatever the name and the
// locale; lines of any other shape are no result; and the dates sort as
// dates.

#include "ResultLine.h"
#include "DateSortKeys.h"
#include "GameTexts.h"
#include "RatingLine.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

using namespace plimtok;

// Proves the reading of a rating line by round trip: known values go through formatRatingLine and
// ratingDateTimeText, the text goes through parseResultLine or DateSortKeys, and what comes back
// is compared with the values that went in. The other half feeds both readers texts they must
// refuse, where the pass condition is an empty result. Slots ending in _data fill a table, and Qt
// Test runs the slot of the same name once for each row. The class has no fields, so the slots can
// run in any order.
class ResultLineTest : public QObject {
    Q_OBJECT

  private slots:
    void aLineTheGameWroteReadsBackToItsFields_data();
    void aLineTheGameWroteReadsBackToItsFields();
    void aLineOfAnyOtherShapeIsNoResult_data();
    void aLineOfAnyOtherShapeIsNoResult();
    void aNameHoldingTheDateMarkKeepsIt();
    void datesReadInTheLocaleTheyWereWrittenIn_data();
    void datesReadInTheLocaleTheyWereWrittenIn();
    void aDateOfTheCLocaleReadsInAnyLocale();
    void aTextThatIsNoDateHasNoKey();
};

// Score and level travel as int but are narrowed to 16 and 8 bits before the line is written. A
// row must stay within -32768..32767 and 0..255: a level of 256 would be written as 0 and then
// compared with 256.
void ResultLineTest::aLineTheGameWroteReadsBackToItsFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("locale");

    QTest::newRow("plain") << "Вася" << true << 400 << 60 << "ru_RU";
    QTest::newRow("first final victory") << "Вася" << false << 250 << 51 << "ru_RU";
    // The two leading spaces, the doubled inner one and the trailing one must all come back, so
    // the parser may not trim or collapse the name.
    QTest::newRow("spaces inside and around") << "  Анна  Мария " << true << 7 << 2 << "ru_RU";
    QTest::newRow("empty") << "" << false << 5 << 1 << "ru_RU";
    // After "Новая кампания" with the dialog dismissed.
    QTest::newRow("one space") << " " << true << 0 << 1 << "ru_RU";
    QTest::newRow("colons") << "a:b::c:" << true << 1 << 1 << "en_US";
    QTest::newRow("markup characters") << "{\\par} \\\\ {" << true << 10 << 9 << "de_DE";
    // The name repeats the whole tail of a line. A parser that took the first marks it met would
    // report a pass with 9 and 9 instead of no pass with 3 and 4.
    QTest::newRow("the tail's words")
        << "Прошел! не жулил! Счет:9 Сложность:9" << false << 3 << 4 << "ru_RU";
    // The losing mark sits in the name of a player who passed, so searching the whole line for it
    // would give the wrong outcome.
    QTest::newRow("a name ending like a mark") << "Ой не прошел," << true << 11 << 12 << "ru_RU";
    QTest::newRow("beyond the Basic Multilingual Plane")
        << "🙂 Ёжик" << true << 12 << 13 << "ja_JP";
    QTest::newRow("the lowest score") << "x" << true << -32768 << 255 << "ru_RU";
    QTest::newRow("the highest score, level wrapped to 0") << "x" << true << 32767 << 0 << "C";
    QTest::newRow("a loss's negative score") << "Петя" << false << -9 << 52 << "en_GB";
}

void ResultLineTest::aLineTheGameWroteReadsBackToItsFields() {
    QFETCH(QString, name);
    QFETCH(bool, passed);
    QFETCH(int, score);
    QFETCH(int, level);
    QFETCH(QString, locale);

    const RatingResult written{name.toStdString(),
                               passed ? texts::PassMarkPassed : texts::PassMarkNotPassed,
                               static_cast<std::int16_t>(score), static_cast<std::uint8_t>(level)};
    const std::string date =
        ratingDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(19, 8, 9)), QLocale(locale));
    const std::string line = formatRatingLine(written, date);

    // An empty result means the line was refused. QFAIL prints the line and returns, so value()
    // below is reached only with a result present.
    const auto parsed = parseResultLine(line);
    if (!parsed)
        QFAIL(line.c_str());
    const ResultLine& read = parsed.value();
    QCOMPARE(QString::fromStdString(std::string(read.name)), name);
    QCOMPARE(read.dateText, std::string_view(date));
    QCOMPARE(read.passed, passed);
    QCOMPARE(read.score, score);
    QCOMPARE(read.level, level);
}

// From "no name mark" on, each line departs from the accepted shape in one place, so a failing row
// points at one rule. The date without a time is not what spoils them, since the parser does not
// require a time.
void ResultLineTest::aLineOfAnyOtherShapeIsNoResult_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("a heading") << "Рекорды нашего класса";
    QTest::newRow("no name mark") << "Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("no date mark") << "Имя:Вася 05.03.2024 Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("empty date") << "Имя:Вася Дата: Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("unknown pass mark")
        << "Имя:Вася Дата:05.03.2024 Ура! не жулил! Счет:4 Сложность:6";
    QTest::newRow("no honesty") << "Имя:Вася Дата:05.03.2024 Прошел! Счет:4 Сложность:6";
    // One past the 16-bit maximum of 32767. It has to be refused, not wrapped to -32768, which is
    // itself a valid score.
    QTest::newRow("score beyond 16 bits")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:32768 Сложность:6";
    // This row and the next two hold the parser to one spelling for each number: 4 is neither "+4"
    // nor "04", and zero has no sign.
    QTest::newRow("score with a plus")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:+4 Сложность:6";
    QTest::newRow("score with a leading zero")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:04 Сложность:6";
    QTest::newRow("minus zero") << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:-0 Сложность:6";
    // Wrapped to 8 bits this would be 0, a level the parser accepts, so the range check must come
    // before any narrowing.
    QTest::newRow("level beyond 255")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:256";
    QTest::newRow("negative level")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:-1";
    QTest::newRow("cut short") << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:";
    // A single trailing space is enough: the level's digits must end the line.
    QTest::newRow("something after the level")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:6 ";
    QTest::newRow("the score spelled with ё")
        << "Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счёт:4 Сложность:6";
}

void ResultLineTest::aLineOfAnyOtherShapeIsNoResult() {
    QFETCH(QString, line);
    QVERIFY(!parseResultLine(line.toStdString()));
}

// The rule: the date follows the last " Дата:" of the line, so a name may
// hold the mark any number of times.
void ResultLineTest::aNameHoldingTheDateMarkKeepsIt() {
    // The finished line holds " Дата:" three times, twice from the name. Splitting at the first
    // would leave just "Вася" as the name.
    const std::string line = formatRatingLine(
        {"Вася Дата:01.01.2020 Дата:", texts::PassMarkPassed, 400, 60}, "05.03.2024 07:08:09");
    const auto read = parseResultLine(line);
    if (!read)
        QFAIL("the line is no result");
    QCOMPARE(read.value().name, std::string_view("Вася Дата:01.01.2020 Дата:"));
    QCOMPARE(read.value().dateText, std::string_view("05.03.2024 07:08:09"));
}

void ResultLineTest::datesReadInTheLocaleTheyWereWrittenIn_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    // The times cover both halves of a 12-hour clock and its awkward midnight, where 12 AM must
    // read as hour 0. Where a locale writes two-digit years, 31 must come back as 2031.
    const QDateTime evening(QDate(2024, 3, 5), QTime(19, 8, 9));
    const QDateTime morning(QDate(2031, 12, 24), QTime(7, 0, 1));
    const QDateTime midnight(QDate(2024, 2, 29), QTime(0, 0, 0));
    for (const char* locale : {"ru_RU", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "C"}) {
        QTest::addRow("%s evening", locale) << locale << evening;
        QTest::addRow("%s morning", locale) << locale << morning;
        QTest::addRow("%s midnight", locale) << locale << midnight;
    }
}

void ResultLineTest::datesReadInTheLocaleTheyWereWrittenIn() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    DateSortKeys keys{QLocale(locale)};
    const std::string text = ratingDateTimeText(when, QLocale(locale));
    const auto key = keys.keyOf(text);
    if (!key)
        QFAIL(text.c_str());
    // A key counts seconds of calendar time with no time zone: the Julian day times 86400, plus
    // the seconds since midnight. For 5 March 2024 19:08:09 that is 2460375 * 86400 + 68889 =
    // 212576468889, which needs 64 bits.
    const std::int64_t expected =
        when.date().toJulianDay() * 86400 + when.time().msecsSinceStartOfDay() / 1000;
    QCOMPARE(key.value(), expected);
}

void ResultLineTest::aDateOfTheCLocaleReadsInAnyLocale() {
    const QDateTime when(QDate(2024, 3, 5), QTime(19, 8, 9));
    DateSortKeys keys{QLocale(QLocale::Russian, QLocale::Russia)};
    // The keys are built for Russian but the text is written in the C locale, so the reader has to
    // try more than its own locale's format.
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

void ResultLineTest::aTextThatIsNoDateHasNoKey() {
    DateSortKeys keys{QLocale(QLocale::Russian, QLocale::Russia)};
    // The texts cover a word, an hour of 25, day 32 of month 13, an unknown suffix, a time without
    // a date, and a good date with words after it. The last one fails if the reader stops at the
    // first part that makes sense. One DateSortKeys serves the whole loop, so a refusal must not
    // affect the next answer.
    for (const char* text : {"вчера", "05.03.2024 25:00:00", "32.13.2024", "05.03.2024 7:08:09 XM",
                             "12:00", "05.03.2024 07:08:09 и ещё"})
        QVERIFY2(!keys.keyOf(text), text);
}

// The guiless main creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(ResultLineTest)
#include "ResultLineTest.moc"
