// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainTextReader.h"
#include "PlatformError.h"
#include "RatingText.h"

#include "Utf8.h"

#include "LinesForComparison.h"
#include <QStringList>

#include <QTest>

using namespace plimtok;
using plimtok::test::ToQt;

// Feeds raw bytes to the plain text reader and compares the lines it returns. The data functions
// pair bytes with the expected lines, first for splitting at breaks and then for choosing the
// encoding; the encoding rows also go through the rating reader, which must give the same answer
// for plain text. The last test checks the limit on lines from both sides.
class PlainTextReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void linesSplitAtEveryKindOfBreak_data();
    void linesSplitAtEveryKindOfBreak();
    void textIsWindows1251UnlessItIsUtf8_data();
    void textIsWindows1251UnlessItIsUtf8();
    void aFileOfMoreLinesThanAnyRatingIsRefused();
};

void PlainTextReaderTest::linesSplitAtEveryKindOfBreak_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("one line, no break") << QByteArray("a") << QStringList{"a"};
    // A break ends a line and does not start one, so nothing follows the last break.
    QTest::newRow("final break makes no empty line") << QByteArray("a\r\n") << QStringList{"a"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    // CR and LF join into one break in that order alone. Here LF ends "a", CR ends an empty line,
    // and "b" is the third.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("blank lines kept") << QByteArray("a\n\n\nb\n") << QStringList{"a", "", "", "b"};
    QTest::newRow("a lone break is one empty line") << QByteArray("\n") << QStringList{""};
    QTest::newRow("two breaks, two empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("blanks and tabs kept") << QByteArray(" a\t \n") << QStringList{" a\t "};
}

void PlainTextReaderTest::linesSplitAtEveryKindOfBreak() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(ToQt(ReadPlainTextLines(bytes.toStdString())), lines);
}

void PlainTextReaderTest::textIsWindows1251UnlessItIsUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("Windows-1251 Cyrillic")
        << QByteArray("\xC8\xEC\xFF:\xC2\xE0\xF1\xFF \xD1\xF7\xE5\xF2:5\r\n")
        << QStringList{"Имя:Вася Счет:5"};
    QTest::newRow("Windows-1251 signs")
        << QByteArray("\xB9 \xAB\xB8\xBB \x97 \x88") << QStringList{"№ «ё» — €"};
    // A byte without a character becomes U+FFFD in its place, and the letters around it survive.
    QTest::newRow("the one undefined byte") << QByteArray("a\x98z") << QStringList{"a\uFFFDz"};
    // The mark itself must not show up as part of the first line.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFИмя:Вася\nб") << QStringList{"Имя:Вася", "б"};
    // Found by fuzzing: the bytes went through unchecked.
    QTest::newRow("UTF-8 mark, then malformed bytes")
        << QByteArray("\xEF\xBB\xBF\xD0\x98\xD0\xBC\xC1\x8F:\xD0\x90 \xF0\x9F\x99\x82\n")
        << QStringList{"Им\uFFFD\uFFFD:А 🙂"};
    QTest::newRow("UTF-8 without a mark")
        << QByteArray("Имя:Петя 🙂\r\n") << QStringList{"Имя:Петя 🙂"};
    // Lower-case Cyrillic in Windows-1251 is never valid UTF-8.
    QTest::newRow("1251 that starts like UTF-8")
        << QByteArray("\xD0\xE0\xE7") << QStringList{"Раз"};
}

void PlainTextReaderTest::textIsWindows1251UnlessItIsUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(ToQt(ReadPlainTextLines(bytes.toStdString())), lines);
    // These bytes are not rich text, so the rating reader has to decode them just as the plain
    // reader does.
    QCOMPARE(ToQt(ReadRatingLines(bytes.toStdString())), lines);
}

void PlainTextReaderTest::aFileOfMoreLinesThanAnyRatingIsRefused() {
    // Bare line breaks past the limit would each be a string in memory. The
    // limit lowered, so the test reaches it at once.
    const RatingLimits limits{.lines = 1000};
    // Each break ends one empty line, so 1001 bytes make 1001 lines, one over the limit.
    const std::string breaks(limits.lines + 1, '\n');
    // Stays empty if nothing is thrown, and then the comparison below fails.
    QString error;
    try {
        ReadRatingLines(breaks, limits);
    } catch (const PlatformError& raised) {
        error = raised.what();
    }
    QCOMPARE(error, "Failed to Load Stream");
    // Exactly 1000 lines are still accepted: the limit is the largest count allowed.
    QCOMPARE(ReadRatingLines(std::string(limits.lines, '\n'), limits).size(), limits.lines);
}

// Runs without a display, as nothing here needs more than a core application.
QTEST_GUILESS_MAIN(PlainTextReaderTest)
#include "PlainTextReaderTest.moc"
