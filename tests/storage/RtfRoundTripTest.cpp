// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingText.h"
#include "RtfWriter.h"

#include "Utf8.h"

#include "LinesForComparison.h"
#include <QStringList>

#include <QTest>

#include <algorithm>

using namespace plimtok;
using plimtok::test::ToQt;

namespace {

// Writes lines with WriteRtfDocument, reads them back with ReadRatingLines and expects the same
// lines, so writer and reader are checked against each other. A fault shared by both would cancel
// out there, which is why the last test looks at the written bytes themselves.
std::vector<std::string> ToLines(const QStringList& list) {
    std::vector<std::string> lines;
    for (const QString& line : list)
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace

class RtfRoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    void everyNameReadsBackAsItWasWritten_data();
    void everyNameReadsBackAsItWasWritten();
    void everyDocumentReadsBackLineForLine_data();
    void everyDocumentReadsBackLineForLine();
    void theDocumentIsWindows1251RichTextInPlainAscii();
};

void RtfRoundTripTest::everyNameReadsBackAsItWasWritten_data() {
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("Cyrillic") << QByteArray("Вася Пупкин");
    QTest::newRow("Latin") << QByteArray("John Smith");
    QTest::newRow("Windows-1251 signs") << QByteArray("№ «ё» — € ‰ Ђ џ");
    QTest::newRow("Latin-1 outside 1251") << QByteArray("Café Straße");
    QTest::newRow("emoji") << QByteArray("🙂🚀 👨‍👩‍👧");
    QTest::newRow("CJK") << QByteArray("王小明 かな 한글");
    QTest::newRow("backslashes") << QByteArray("C:\\Games\\ \\par \\\\");
    QTest::newRow("braces") << QByteArray("{x} }{ {{");
    QTest::newRow("an attempt at a new document") << QByteArray("}\\par{\\rtf1 x");
    QTest::newRow("Unicode escape lookalike") << QByteArray("\\u1048? \\'c8");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("one space") << QByteArray(" ");
    QTest::newRow("spaces only") << QByteArray("    ");
    // The line feed belongs to the name and must come back inside one line, not split it in two.
    QTest::newRow("tab and line feed") << QByteArray("a\tb\nc");
    // The reader ignores a bare carriage return in the source, so it survives only if the writer
    // escapes it.
    QTest::newRow("other control characters") << QByteArray("a\x01\x1f\x7f\rb");
    // The explicit length keeps the bytes after the NUL, where the literal alone would end at "a".
    QTest::newRow("NUL") << QByteArray("a\0b", 3);
    QTest::newRow("replacement character") << QByteArray("\xEF\xBF\xBD");
    // A digit straight after an escape must not be read as part of it: "Ж" is \'c6 in
    // Windows-1251, and the "1" has to stay text.
    QTest::newRow("digits after an escape") << QByteArray("Ж1 🙂2 \t3");
}

void RtfRoundTripTest::everyNameReadsBackAsItWasWritten() {
    QFETCH(QByteArray, name);
    const std::string line = "Имя:" + name.toStdString() + " Дата:01.01.2024 Прошел! не жулил!";
    // The name is written both as a whole line, where an empty or blank one could get lost, and in
    // the middle of a rating line.
    const std::vector<std::string> lines{name.toStdString(), line};
    QCOMPARE(ReadRatingLines(WriteRtfDocument(lines)), lines);
}

void RtfRoundTripTest::everyDocumentReadsBackLineForLine_data() {
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("no lines") << QStringList{};
    // One empty line must stay distinct from no lines at all, so paragraphs are counted by their
    // marks, not by their text.
    QTest::newRow("one empty line") << QStringList{""};
    QTest::newRow("two empty lines") << QStringList{"", ""};
    QTest::newRow("empty line in the middle") << QStringList{"a", "", "b"};
    QTest::newRow("empty line at the end") << QStringList{"a", ""};
    // Kept because the written line has its own paragraph mark. The reader drops only a blank tail
    // without one.
    QTest::newRow("blank line at the end") << QStringList{"a", "  "};
    QTest::newRow("rating lines") << QStringList{
        "Имя:Вася Дата:05.03.2024 07:08:09 не прошел, не жулил! Счет:250 Сложность:51",
        "Имя:  Дата:05.03.2024 не прошел, не жулил! Счет:-3 Сложность:52",
        "Имя:Вася Дата:06.03.2024 10:00:00 Прошел! не жулил! Счет:400 Сложность:53"};
}

void RtfRoundTripTest::everyDocumentReadsBackLineForLine() {
    QFETCH(QStringList, lines);
    QCOMPARE(ToQt(ReadRatingLines(WriteRtfDocument(ToLines(lines)))), lines);
}

void RtfRoundTripTest::theDocumentIsWindows1251RichTextInPlainAscii() {
    const std::string document = WriteRtfDocument({"Имя:Вася 🙂", "}\\par{\\rtf1 x"});
    QVERIFY(document.starts_with("{\\rtf1\\ansi\\ansicpg1251"));
    QVERIFY(document.find("\\fcharset204") != std::string::npos);
    // Where char is signed, a byte such as 0xC8 is negative and would pass the comparison without
    // the cast.
    QVERIFY(std::all_of(document.begin(), document.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    // Cyrillic as its Windows-1251 bytes, the rest as Unicode with a fallback.
    QVERIFY(document.find("\\'c8\\'ec\\'ff:\\'c2\\'e0\\'f1\\'ff \\u-10179?\\u-8638?\\par") !=
            std::string::npos);
    // The second line imitates the end of one document and the start of another. Its own braces
    // and backslashes are escaped, and only the final \par is markup.
    QVERIFY(document.find("\\}\\\\par\\{\\\\rtf1 x\\par") != std::string::npos);
}

QTEST_GUILESS_MAIN(RtfRoundTripTest)
#include "RtfRoundTripTest.moc"
