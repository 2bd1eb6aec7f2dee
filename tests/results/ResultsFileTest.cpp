// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's reader of plain-text files. It reads the two halves
// of a large file at once: whatever the line breaks, encodings and names,
// and wherever the middle falls, it gives the table a reading of the whole
// file line by line gives; and the line limit counts both halves. A file
// that only grew since the last read is read from where that read ended,
// and only then: whatever changed, the table is the whole file's.

#include "ResultsFile.h"
#include "GameTexts.h"
#include "LongLines.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ScratchFolder.h"

#include <QTest>

#include <algorithm>
#include <fstream>

#include <iconv.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// Windows-1251 bytes of a UTF-8 text, as an old editor saves them.
std::string encodeCp1251(const std::string& utf8) {
    const iconv_t converter = iconv_open("CP1251", "UTF-8");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &at, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

// Large enough to be read in two halves, and in several steps each.
constexpr int LineCount = 40'000;

std::string resultLine(int i, bool utf8) {
    // Names of the second half that the first never had, and names of both.
    const std::string name =
        i % 7 == 0 ? "Игрок " + std::to_string(i) : "Аня " + std::to_string(i % 5);
    std::string line = formatRatingLine(
        {name, i % 3 ? texts::PassMarkPassed : texts::PassMarkNotPassed,
         static_cast<std::int16_t>(i % 2000 - 500), static_cast<std::uint8_t>(51 + i % 40)},
        "0" + std::to_string(1 + i % 9) + ".03.2024 1" + std::to_string(i % 10) + ":08:09");
    return utf8 ? line : encodeCp1251(line);
}

// A file of results, blank lines and notes, with these line breaks.
std::string fileOf(const std::string& lineBreak, bool utf8, const std::string& start = {}) {
    std::string bytes = start;
    for (int i = 0; i < LineCount; ++i) {
        if (i % 1000 == 0)
            bytes +=
                (utf8 ? std::string("Заметка ") : encodeCp1251("Заметка ")) + std::to_string(i);
        else if (i % 997 == 0)
            bytes += ""; // a blank line
        else
            bytes += resultLine(i, utf8);
        bytes += lineBreak;
    }
    return bytes;
}

void compareTables(const ResultTable& read, const ResultTable& expected) {
    QCOMPARE(read.results().size(), expected.results().size());
    QCOMPARE(read.otherLines().size(), expected.otherLines().size());
    for (std::size_t i = 0; i < expected.results().size(); ++i) {
        const auto& a = read.results()[i];
        const auto& b = expected.results()[i];
        QCOMPARE(read.nameUtf8(a.nameId), expected.nameUtf8(b.nameId));
        QCOMPARE(read.dateUtf8(a), expected.dateUtf8(b));
        QCOMPARE(a.fileLine, b.fileLine);
        QCOMPARE(a.score, b.score);
        QCOMPARE(a.level, b.level);
        QCOMPARE(a.passed, b.passed);
        QCOMPARE(a.dated, b.dated);
        QCOMPARE(a.dateKey, b.dateKey);
    }
    for (std::size_t i = 0; i < expected.otherLines().size(); ++i) {
        QCOMPARE(read.text(read.otherLines()[i]), expected.text(expected.otherLines()[i]));
        QCOMPARE(read.otherLines()[i].fileLine, expected.otherLines()[i].fileLine);
    }
    QCOMPARE(read.nameCount(), expected.nameCount());
}

} // namespace

class ResultsFileTest : public QObject {
    Q_OBJECT

  private slots:
    void aLargePlainFileReadsAsItsLinesDo_data() {
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char* name, const std::string& bytes) {
            QTest::newRow(name) << QByteArray::fromStdString(bytes);
        };
        row("Windows-1251, LF", fileOf("\n", false));
        row("Windows-1251, CR LF", fileOf("\r\n", false));
        // No line feed to split at: read in one piece.
        row("Windows-1251, CR", fileOf("\r", false));
        row("UTF-8, LF", fileOf("\n", true));
        row("UTF-8 with a byte-order mark, CR LF", fileOf("\r\n", true, "\xEF\xBB\xBF"));
        row("no break after the last line", fileOf("\n", false) + encodeCp1251("Последняя"));
        // Blank lines on both sides of every possible middle.
        std::string blanks = fileOf("\n", false);
        blanks.insert(blanks.size() / 2, std::string(5000, '\n'));
        row("a run of blank lines in the middle", blanks);
    }

    void aLargePlainFileReadsAsItsLinesDo() {
        QFETCH(QByteArray, bytes);
        ScratchFolder folder;
        writeBytes("Rating.dat", bytes.toStdString());
        const LoadedResults loaded = loadResultsFile("Rating.dat");
        QVERIFY2(loaded.table, loaded.readerError.c_str());
        const ResultTable expected = ResultTable::fromLines(readRatingLines(bytes.toStdString()));
        QVERIFY(expected.results().size() > 30'000);
        compareTables(*loaded.table, expected);
    }

    // Each half alone is within the limit; the two together are not.
    void theLineLimitCountsBothHalves() {
        ScratchFolder folder;
        writeBytes("Rating.dat", fileOf("\n", false));
        RatingLimits limits;
        limits.lines = LineCount - 1;
        const LoadedResults over = loadResultsFile("Rating.dat", limits);
        QCOMPARE(over.problem, LoadedResults::Problem::OverLimits);
        QVERIFY(!over.table);
        limits.lines = LineCount;
        const LoadedResults within = loadResultsFile("Rating.dat", limits);
        QVERIFY(within.table);
        QCOMPARE(within.table->lineCount(), std::size_t{LineCount});
    }

    void aFileThatOnlyGrewIsReadFromWhereTheLastReadEnded_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("onlyAddedRead");
        const std::string cp1251 = fileOf("\n", false);
        const std::string added = encodeCp1251(resultLine(7, true) + "\n" + "Заметка\n");
        const auto row = [](const char* name, const std::string& before, const std::string& after,
                            bool onlyAdded) {
            QTest::newRow(name) << QByteArray::fromStdString(before)
                                << QByteArray::fromStdString(after) << onlyAdded;
        };
        row("lines appended", cp1251, cp1251 + added, true);
        row("lines appended twice, the second read from the first's end", cp1251 + added,
            cp1251 + added + added, true);
        row("a UTF-8 file, UTF-8 lines appended", fileOf("\n", true),
            fileOf("\n", true) + resultLine(7, true) + "\n", true);
        const std::string ascii = "Results\nof our class\n";
        row("an ASCII file, UTF-8 lines appended: the file is UTF-8", ascii,
            ascii + resultLine(7, true) + "\n", true);
        row("an ASCII file, Windows-1251 lines appended", ascii, ascii + added, true);
        // Any of these read whole.
        row("the last line was unfinished", cp1251 + "Имя:", cp1251 + "Имя:" + added, false);
        row("a UTF-8 file, Windows-1251 lines appended: every line decodes anew",
            fileOf("\n", true), fileOf("\n", true) + added, false);
        std::string changed = cp1251;
        changed[changed.size() / 2] ^= 1;
        row("a byte of the old part changed, and lines appended", cp1251, changed + added, false);
        row("the same length, other bytes", cp1251, changed, false);
        row("shorter", cp1251, cp1251.substr(0, cp1251.size() / 2), false);
        row("rewritten as rich text", cp1251,
            writeRatingLines({resultLine(1, true), resultLine(2, true)}), false);
    }

    void aFileThatOnlyGrewIsReadFromWhereTheLastReadEnded() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, onlyAddedRead);
        ScratchFolder folder;
        writeBytes("Rating.dat", before.toStdString());
        const LoadedResults first = loadResultsFile("Rating.dat");
        QVERIFY(first.table);
        QVERIFY(!first.onlyAddedLinesRead);
        // In place, as a program appending to the file writes it.
        {
            std::ofstream out("Rating.dat",
                              std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
            out << after.toStdString();
        }
        const LoadedResults second = loadResultsFile("Rating.dat", {}, nullptr, &first);
        QVERIFY2(second.table, second.readerError.c_str());
        QCOMPARE(second.onlyAddedLinesRead, onlyAddedRead);
        const ResultTable whole = ResultTable::fromLines(readRatingLines(after.toStdString()));
        compareTables(*second.table, whole);
        // And the read after that still knows where this one ended.
        const LoadedResults third = loadResultsFile("Rating.dat", {}, nullptr, &second);
        QVERIFY(third.table);
        compareTables(*third.table, whole);
    }

    // A line longer than any the game writes is an other line, shown cut to
    // its first bytes, whether read whole, read in the second half or
    // appended; a result with the longest name the game takes stays whole.
    void aLineLongerThanTheGameWritesIsShownCut_data() {
        QTest::addColumn<QByteArray>("longLine");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("richText");
        const std::string twoByteLetters = [] {
            std::string letters;
            for (std::size_t i = 0; i < LongestGameLineBytes; ++i)
                letters += "Я";
            return letters;
        }();
        QTest::newRow("Windows-1251")
            << QByteArray::fromStdString(std::string(LongestGameLineBytes + 1, '\xDF')) << false
            << false;
        // Cut between the two bytes of a letter, were it cut at CutLineBytes + 1.
        QTest::newRow("UTF-8") << QByteArray::fromStdString("x" + twoByteLetters) << true << false;
        QTest::newRow("a paragraph of rich text")
            << QByteArray::fromStdString("x" + twoByteLetters) << true << true;
    }

    void aLineLongerThanTheGameWritesIsShownCut() {
        QFETCH(QByteArray, longLine);
        QFETCH(bool, utf8);
        QFETCH(bool, richText);
        const std::string longestName(32'767, 'N');
        const std::string resultText =
            formatRatingLine({longestName, texts::PassMarkPassed, 100, 51}, "05.03.2024 07:08:09");
        const std::string longestResult = utf8 ? resultText : encodeCp1251(resultText);
        const std::string before = fileOf("\n", utf8);
        const std::string file =
            before + longLine.toStdString() + "\n" + longestResult + "\n" + fileOf("\n", utf8);
        const auto check = [&](const ResultTable& table) {
            QCOMPARE(table.lineCount(), std::size_t{2 * LineCount + 2});
            const auto cut = std::find_if(
                table.otherLines().begin(), table.otherLines().end(),
                [](const ResultTable::OtherLine& line) { return line.fileLine == LineCount; });
            QVERIFY(cut != table.otherLines().end());
            // Three bytes of UTF-8 at most for a byte of Windows-1251.
            QVERIFY(cut->textLength <= 3 * CutLineBytes + 3);
            const QString shown = table.text(*cut);
            QVERIFY(shown.endsWith(QStringLiteral("…")));
            QVERIFY(!shown.contains(QChar::ReplacementCharacter));
            QVERIFY(shown.startsWith(utf8 ? QStringLiteral("xЯЯ") : QStringLiteral("ЯЯ")));
            const auto longest = std::find_if(
                table.results().begin(), table.results().end(),
                [](const ResultTable::Result& result) { return result.fileLine == LineCount + 1; });
            QVERIFY(longest != table.results().end());
            QCOMPARE(table.name(*longest).size(), qsizetype{32'767});
        };
        ScratchFolder folder;
        if (richText) {
            // The same lines as paragraphs of the document the game saves.
            std::vector<std::string> lines = readRatingLines(file);
            writeBytes("Rating.dat", writeRatingLines(lines));
        } else {
            writeBytes("Rating.dat", file);
        }
        const LoadedResults whole = loadResultsFile("Rating.dat");
        QVERIFY2(whole.table, whole.readerError.c_str());
        check(*whole.table);
        if (QTest::currentTestFailed() || richText)
            return;

        // Appended to a file read before.
        writeBytes("Rating.dat", before);
        const LoadedResults first = loadResultsFile("Rating.dat");
        QVERIFY(first.table);
        {
            std::ofstream out("Rating.dat", std::ios::binary | std::ios::app);
            out << file.substr(before.size());
        }
        const LoadedResults grown = loadResultsFile("Rating.dat", {}, nullptr, &first);
        QVERIFY(grown.onlyAddedLinesRead);
        check(*grown.table);
    }

    void linesAppendedPastTheLimitAreRefused() {
        ScratchFolder folder;
        writeBytes("Rating.dat", fileOf("\n", false));
        RatingLimits limits;
        limits.lines = LineCount + 1;
        const LoadedResults first = loadResultsFile("Rating.dat", limits);
        QVERIFY(first.table);
        writeBytes("Rating.dat", fileOf("\n", false) + "one\ntwo\n");
        const LoadedResults second = loadResultsFile("Rating.dat", limits, nullptr, &first);
        QCOMPARE(second.problem, LoadedResults::Problem::OverLimits);
        QVERIFY(!second.table);
    }
};

QTEST_GUILESS_MAIN(ResultsFileTest)
#include "ResultsFileTest.moc"
