// SPDX-License-Identifier: GPL-3.0-or-later
// plimtok-results --tsv, the command scripts use: the results of a document
// a word processor wrote (AbiWord saves the game's file again as its own
// rich text), in file order with the other lines after them; fields that
// hold tabs or backslashes; and a file the reader refuses.

#include "GameTexts.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// An exitCode of -1 stands for a run that did not finish or that crashed. Both kinds of check
// below, equal to 0 and greater than 0, fail on it, so neither case passes for a real exit status.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program inherits the test's working directory, so a relative name means the same file to
// both. After a minute without an end, the function returns the untouched Run, and the destructor
// of QProcess kills the program.
Run tsv(const QStringList& arguments) {
    QProcess process;
    process.start(PLIMTOK_RESULTS_BINARY, QStringList{"--tsv"} << arguments);
    Run run;
    if (!process.waitForFinished(60'000))
        return run;
    // QProcess gives a meaningful exit code only after a normal exit; a crash is turned into -1
    // here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString Header = "Вид\tИмя\tДата\tИтог\tСчёт\tСложность\n";

} // namespace

class ResultsTsvTest : public QObject {
    Q_OBJECT

  private slots:
    void aWordProcessorsDocumentListsEveryLine();
    void tabsLineBreaksAndBackslashesStayInTheirFields();
    void otherLinesFollowTheResultsInFileOrder_data();
    void otherLinesFollowTheResultsInFileOrder();
    void anOutputThatCannotBeWrittenIsExitStatus1();
    void aFileTheReaderRefusesIsAnErrorOnStandardError();
};

void ResultsTsvTest::aWordProcessorsDocumentListsEveryLine() {
    ScratchFolder folder;
    // A heading typed into the file, then two saves by the game.
    writeBytes("Rating.dat", "\xD0\xE5\xEA\xEE\xF0\xE4\xFB\r\n"); // "Рекорды" in Windows-1251
    SaveRating("Rating.dat",
               formatRatingLine({"Вася Пупкин", "05.03.2024 07:08:09", false, 250, 51}));
    // A name of one space, a date in another form, and the ends of the number ranges: -32768 is
    // the lowest 16-bit score, 255 the highest one-byte level.
    SaveRating("Rating.dat", formatRatingLine({" ", "3/5/24 7:08:09 PM", true, -32768, 255}));
    writeBytes("Rating.rtf", readBytes("Rating.dat"));

    const QString abiword = QStandardPaths::findExecutable("abiword");
    QVERIFY2(!abiword.isEmpty(), "AbiWord is one of the test packages: tools/install-deps.sh test");
    QProcess convert;
    // With the channels merged, the readAll in the failure message below also holds what AbiWord
    // wrote to its standard error.
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(abiword, {"--to=rtf", "--to-name=abiword.rtf", "Rating.rtf"});
    QVERIFY(convert.waitForFinished(120'000));
    QVERIFY2(convert.exitCode() == 0, convert.readAll().constData());
    const std::string written = readBytes("abiword.rtf");
    QVERIFY(written.starts_with("{\\rtf"));
    // An unchanged copy would only show that the game's own document can be read, which is not the
    // case under test.
    QVERIFY2(written != readBytes("Rating.dat"), "AbiWord wrote the game's document unchanged");

    const Run run = tsv({"abiword.rtf"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // AbiWord may add an empty paragraph; it is a line too, and not a result.
    QString out = run.out;
    // An empty paragraph prints as its kind, a tab and nothing more. The heading's row has text
    // after the tab, so the replacement leaves it alone.
    out.replace("другая строка\t\n", "");
    // The heading is the first line of the file and yet the last row here.
    QCOMPARE(out, Header + "результат\tВася Пупкин\t05.03.2024 07:08:09\tне прошел,\t250\t51\n"
                           "результат\t \t3/5/24 7:08:09 PM\tПрошел!\t-32768\t255\n"
                           "другая строка\tРекорды\n");
}

void ResultsTsvTest::tabsLineBreaksAndBackslashesStayInTheirFields() {
    ScratchFolder folder;
    // The name is five characters: a, tab, b, backslash, c. In the output the tab becomes a
    // backslash and a t, and the backslash is doubled. The note is one line of the file with a
    // line break inside it, and it must stay one row.
    writeBytes("Rating.dat",
               writeRatingLines({formatRatingLine({"a\tb\\c", "05.03.2024", true, 1, 2}),
                                 "заметка\tс табуляцией\nи переносом"}));
    const Run run = tsv({"Rating.dat"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, Header + "результат\ta\\tb\\\\c\t05.03.2024\tПрошел!\t1\t2\n"
                               "другая строка\tзаметка\\tс табуляцией\\nи переносом\n");
}

// Lines that are not results, wherever they stand in the file, come after
// every result, in their own order; also when the rows fill many writes, of
// many short rows or of names as long as the name dialog takes.
void ResultsTsvTest::otherLinesFollowTheResultsInFileOrder_data() {
    QTest::addColumn<int>("results");
    // A note follows result i when i divides by otherEvery; 0 adds no notes. The heading is
    // written in each case.
    QTest::addColumn<int>("otherEvery");
    QTest::addColumn<int>("nameLetters");
    // Results 0 to 4 get notes after 0, 2 and 4, so the last note also ends the file.
    QTest::newRow("a heading, notes between and after") << 5 << 2 << 0;
    QTest::newRow("no results at all") << 0 << 1 << 0;
    QTest::newRow("no other line") << 4 << 0 << 0;
    // The notes follow results 0, 997 and so on up to 39,880: 41 of them, scattered among the
    // 40,000 results.
    QTest::newRow("rows filling many writes") << 40'000 << 997 << 0;
    // Each ё takes two bytes in UTF-8, so a name is over 65,000 bytes long. With "Игрок " and the
    // number before the letters, it has 32,767 characters for results 0 to 9 and 32,768 for the
    // others.
    QTest::newRow("the longest names") << 40 << 3 << 32'760;
}

void ResultsTsvTest::otherLinesFollowTheResultsInFileOrder() {
    QFETCH(int, results);
    QFETCH(int, otherEvery);
    QFETCH(int, nameLetters);

    ScratchFolder folder;
    std::vector<std::string> lines;
    std::string resultRows;
    std::string otherRows;
    // Puts the text in its place in the file, but gathers its row apart from the results, so that
    // the expected output can be put together as header, results, other lines.
    const auto addOther = [&](const std::string& text) {
        lines.push_back(text);
        otherRows += "другая строка\t" + text + "\n";
    };
    addOther("Рекорды нашего класса");
    std::string letters;
    for (int i = 0; i < nameLetters; ++i)
        letters += "ё";
    for (int i = 0; i < results; ++i) {
        const std::string name = "Игрок " + std::to_string(i) + letters;
        // Scores run from -100 (i = 0) to 599 (i = 699) and then start again, so negative ones are
        // covered too.
        lines.push_back(formatRatingLine({name, "05.03.2024 07:08:09", i % 2 == 0,
                                          static_cast<std::int16_t>(i % 700 - 100), 55}));
        resultRows += "результат\t" + name + "\t05.03.2024 07:08:09\t" +
                      (i % 2 == 0 ? "Прошел!" : "не прошел,") + "\t" +
                      std::to_string(i % 700 - 100) + "\t55\n";
        // The test for 0 must come first, as a remainder by zero is undefined.
        if (otherEvery > 0 && i % otherEvery == 0)
            addOther("заметка " + std::to_string(i));
    }
    writeBytes("Rating.dat", writeRatingLines(lines));

    const Run run = tsv({"Rating.dat"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const std::string out = run.out.toStdString();
    const std::string expected = Header.toStdString() + resultRows + otherRows;
    // The sizes go first, so that lost output is reported as two numbers; the texts can run to
    // megabytes.
    QCOMPARE(out.size(), expected.size());
    QVERIFY(out == expected);
}

void ResultsTsvTest::anOutputThatCannotBeWrittenIsExitStatus1() {
    ScratchFolder folder;
    writeBytes("Rating.dat",
               writeRatingLines({"Рекорды", formatRatingLine({"Вася", "05.03.2024", true, 1, 2})}));
    QProcess process;
    // On Linux /dev/full opens normally and fails each write with "no space left", so the program
    // meets the error only when it writes. The redirection has to be set before the start, which
    // is why tsv() does not serve here.
    process.setStandardOutputFile("/dev/full");
    process.start(PLIMTOK_RESULTS_BINARY, {"--tsv", "Rating.dat"});
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
}

void ResultsTsvTest::aFileTheReaderRefusesIsAnErrorOnStandardError() {
    ScratchFolder folder;
    Run run = tsv({"nothing-here.dat"});
    // Greater than 0, not merely different from 0: the -1 of a crash or a timeout must not pass as
    // a refusal.
    QVERIFY(run.exitCode > 0);
    // Not even the header may be printed for a file that could not be read.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString("plimtok-results: Cannot open file nothing-here.dat\n"));

    // One byte over the reader's limit.
    writeBytes("huge.dat", std::string(128 * 1024 * 1024 + 1, 'x'));
    run = tsv({"huge.dat"});
    QVERIFY(run.exitCode > 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString("plimtok-results: Failed to Load Stream\n"));
}

QTEST_GUILESS_MAIN(ResultsTsvTest)
#include "ResultsTsvTest.moc"
