// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's reader of large plain-text files, which reads the
// two halves of a file at once: whatever the line breaks, encodings and
// names, and wherever the middle falls, it gives the table a reading of the
// whole file line by line gives; and the line limit counts both halves.

#include "ResultsFile.h"
#include "GameTexts.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "ScratchFolder.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(ResultsFileTest)
#include "ResultsFileTest.moc"
