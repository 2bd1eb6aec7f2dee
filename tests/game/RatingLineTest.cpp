// SPDX-License-Identifier: GPL-3.0-or-later
// The rating line both ways: every result the game can hold is written as
// exactly one line and read back to the same fields; a line of any other
// shape, the game's numbers written in any other way included, is no result.

#include "RatingLine.h"

#include <QTest>

using namespace plimtok;

// Qt Test calls each private slot as a test and pairs it with the slot of the same name ending in
// _data, whose rows it runs one at a time. One table goes through formatRatingLine and back
// through parseRatingLine; the other feeds text straight to the parser and expects no result. The
// last test has no table and runs once.
class RatingLineTest : public QObject {
    Q_OBJECT

  private slots:
    void aResultIsWrittenAsItsLineAndReadBack_data();
    void aResultIsWrittenAsItsLineAndReadBack();
    void aLineTheGameCannotWriteIsNoResult_data();
    void aLineTheGameCannotWriteIsNoResult();
    void aNameHoldingTheDateMarkKeepsIt();
};

// The first five columns are the fields to write, the sixth is the exact text expected. Values
// must be streamed in column order and with the column types, since QFETCH looks them up by name
// and type.
void RatingLineTest::aResultIsWrittenAsItsLineAndReadBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("line");

    // The date is plain text to the line: later rows use other formats, and each must come back
    // unchanged.
    const QString ru = "05.03.2024 07:08:09";
    QTest::newRow("first final victory")
        << "Вася" << ru << false << 250 << 51
        << "Имя:Вася Дата:05.03.2024 07:08:09 не прошел, не жулил! Счет:250 Сложность:51";
    QTest::newRow("a later one")
        << "Вася" << ru << true << 1234 << 60
        << "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:1234 Сложность:60";
    // After "Новая кампания" with the dialog dismissed the name is one space.
    QTest::newRow("one-space name") << " "
                                    << "05.03.2024" << true << 0 << 1
                                    << "Имя:  Дата:05.03.2024 Прошел! не жулил! Счет:0 Сложность:1";
    // The space after "Имя:" here belongs to the mark " Дата:". A one-space name gives two spaces
    // in that place, so trimming the name would make the two cases look alike.
    QTest::newRow("empty name") << "" << ru << false << 5 << 1
                                << "Имя: Дата:05.03.2024 07:08:09 не прошел, не жулил! Счет:5 "
                                   "Сложность:1";
    QTest::newRow("spaces inside and around")
        << "  Анна  Мария " << ru << true << 7 << 2
        << "Имя:  Анна  Мария  Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:7 Сложность:2";
    QTest::newRow("colons and markup") << "a:b::c: {\\par} \\\\ <b>"
                                       << "3/5/24 7:08:09 PM" << true << 10 << 9
                                       << "Имя:a:b::c: {\\par} \\\\ <b> Дата:3/5/24 7:08:09 PM "
                                          "Прошел! не жулил! Счет:10 Сложность:9";
    // The name imitates a complete tail. The fields must still come from the real one after the
    // date, giving 3 and 4 rather than 9 and 9.
    QTest::newRow("the tail's words in the name")
        << "Прошел! не жулил! Счет:9 Сложность:9" << ru << false << 3 << 4
        << "Имя:Прошел! не жулил! Счет:9 Сложность:9 Дата:05.03.2024 07:08:09 не прошел, не "
           "жулил! Счет:3 Сложность:4";
    QTest::newRow("a name ending like a mark")
        << "Ой не прошел,"
        << "5 Mar 2024 23:59:59" << true << 11 << 12
        << "Имя:Ой не прошел, Дата:5 Mar 2024 23:59:59 Прошел! не жулил! Счет:11 Сложность:12";
    QTest::newRow("beyond the Basic Multilingual Plane")
        << "🙂 Ёжик"
        << "2024/03/05 19:08:09" << true << 12 << 13
        << "Имя:🙂 Ёжик Дата:2024/03/05 19:08:09 Прошел! не жулил! "
           "Счет:12 "
           "Сложность:13";
    // These are the ends of the 16-bit signed score and the 8-bit level; the next values out, such
    // as -32769 and 256, stand in the table of refused lines.
    QTest::newRow("the lowest score, the top level")
        << "x" << ru << true << -32768 << 255
        << "Имя:x Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:-32768 Сложность:255";
    QTest::newRow("the highest score, level wrapped to 0")
        << "x" << ru << true << 32767 << 0
        << "Имя:x Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:32767 Сложность:0";
    QTest::newRow("a loss's negative score")
        << "Петя"
        << "05/03/2024 19:08:09" << false << -9 << 52
        << "Имя:Петя Дата:05/03/2024 19:08:09 не прошел, не жулил! Счет:-9 Сложность:52";
}

void RatingLineTest::aResultIsWrittenAsItsLineAndReadBack() {
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(bool, passed);
    QFETCH(int, score);
    QFETCH(int, level);
    QFETCH(QString, line);

    const std::string nameText = name.toStdString();
    const std::string dateText = date.toStdString();
    // The columns are plain ints, so a new row must stay within -32768..32767 and 0..255, or the
    // cast would change the value before it is written.
    const RatingLineFields fields{nameText, dateText, passed, static_cast<std::int16_t>(score),
                                  static_cast<std::uint8_t>(level)};
    const std::string written = formatRatingLine(fields);
    // Comparing with the fixed text first catches a mistake that writer and reader share, which
    // the round trip alone would let through.
    QCOMPARE(QString::fromStdString(written), line);

    const auto read = parseRatingLine(written);
    // QFAIL returns from the test, so the fields below are read only when there is a result.
    if (!read)
        QFAIL("the line written is no result");
    QCOMPARE(QString::fromStdString(std::string(read->playerName)), name);
    QCOMPARE(QString::fromStdString(std::string(read->dateTime)), date);
    QCOMPARE(read->passed, passed);
    QCOMPARE(read->score, score);
    QCOMPARE(read->level, level);
}

void RatingLineTest::aLineTheGameCannotWriteIsNoResult_data() {
    QTest::addColumn<QString>("line");
    // With "Счет:4 Сложность:6" added this is a well-formed line, so a row built on it is refused
    // only for what it changes. Keep one difference per row, because the test can't tell which
    // rule refused a line.
    const QString head = "Имя:Вася Дата:05.03.2024 Прошел! не жулил! ";
    QTest::newRow("empty") << "";
    QTest::newRow("a heading") << "Рекорды нашего класса";
    QTest::newRow("no name mark") << "Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("a space before the name mark")
        << " Имя:Вася Дата:05.03.2024 Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("no date mark") << "Имя:Вася 05.03.2024 Прошел! не жулил! Счет:4 Сложность:6";
    // An empty name is accepted in the other table, but an empty date is not.
    QTest::newRow("empty date") << "Имя:Вася Дата: Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("unknown pass mark")
        << "Имя:Вася Дата:05.03.2024 Ура! не жулил! Счет:4 Сложность:6";
    QTest::newRow("pass mark with no space before it")
        << "Имя:Вася Дата:05.03.2024Прошел! не жулил! Счет:4 Сложность:6";
    QTest::newRow("no honesty") << "Имя:Вася Дата:05.03.2024 Прошел! Счет:4 Сложность:6";
    QTest::newRow("the score spelled with ё") << head + "Счёт:4 Сложность:6";
    QTest::newRow("no level") << head + "Счет:4";
    QTest::newRow("cut short") << head + "Счет:4 Сложность:";
    // The level has to end the line; even one trailing space spoils it.
    QTest::newRow("something after the level") << head + "Счет:4 Сложность:6 ";
    // The numbers as std::to_string writes them, within the counters' widths.
    QTest::newRow("score beyond 16 bits") << head + "Счет:32768 Сложность:6";
    QTest::newRow("score below 16 bits") << head + "Счет:-32769 Сложность:6";
    QTest::newRow("score with a plus") << head + "Счет:+4 Сложность:6";
    QTest::newRow("score with a leading zero") << head + "Счет:04 Сложность:6";
    QTest::newRow("negative score with a leading zero") << head + "Счет:-04 Сложность:6";
    // Converting "-0" gives 0, which is written back as "0". A range check alone would therefore
    // accept it, as it would "04" for 4.
    QTest::newRow("minus zero") << head + "Счет:-0 Сложность:6";
    QTest::newRow("a lone minus") << head + "Счет:- Сложность:6";
    QTest::newRow("score with a blank") << head + "Счет: 4 Сложность:6";
    // Cut to 8 bits, 256 would become 0, a valid level, so the range has to be checked before
    // narrowing.
    QTest::newRow("level beyond 255") << head + "Счет:4 Сложность:256";
    QTest::newRow("negative level") << head + "Счет:4 Сложность:-1";
    QTest::newRow("level with a leading zero") << head + "Счет:4 Сложность:06";
    QTest::newRow("level zero written twice") << head + "Счет:4 Сложность:00";
    QTest::newRow("level with a plus") << head + "Счет:4 Сложность:+6";
}

void RatingLineTest::aLineTheGameCannotWriteIsNoResult() {
    QFETCH(QString, line);
    const std::string bytes = line.toStdString();
    QVERIFY(!parseRatingLine(bytes));
}

// The date follows the last " Дата:" of the line, so a name may hold the
// mark any number of times.
void RatingLineTest::aNameHoldingTheDateMarkKeepsIt() {
    // The line holds the mark " Дата:" three times. Splitting at the first would give the name
    // "Вася" and a date starting with "01.01.2020"; splitting at the last gives back both fields
    // whole.
    const std::string line =
        formatRatingLine({"Вася Дата:01.01.2020 Дата:", "05.03.2024 07:08:09", true, 400, 60});
    const auto read = parseRatingLine(line);
    if (!read)
        QFAIL("the line is no result");
    QCOMPARE(read->playerName, std::string_view("Вася Дата:01.01.2020 Дата:"));
    QCOMPARE(read->dateTime, std::string_view("05.03.2024 07:08:09"));
}

// The tests need no window, so this main creates only a QCoreApplication. The moc include after it
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(RatingLineTest)
#include "RatingLineTest.moc"
