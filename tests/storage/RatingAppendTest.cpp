// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a result to a rating file's bytes: a document that ends cleanly is
// extended in place, byte for byte, anything else is written anew; either way
// the result reads back as the old lines and the new one.

#include "RatingText.h"
#include "RtfWriter.h"

#include "LinesForComparison.h"

#include <QTest>

#include <algorithm>

using namespace plimtok;
using plimtok::test::ToQt;

namespace {

// A line with Cyrillic, a character outside Windows-1251 and the RTF syntax
// characters, so every kind of escape goes in.
const std::string NewLine = "Имя:Вася 🙂 {}\\ Счет:400";

// Writes the text as a whole paragraph and cuts off the closing mark, so a caller can put the
// result inside a group of its own. It relies on the paragraph ending in exactly those characters.
std::string Cp1251Escapes(const std::string& utf8) {
    const std::string written = WriteRtfParagraph(utf8);
    return written.substr(0, written.size() - std::string_view("\\par\r\n").size());
}

// A document as word processors save them: every run in a group of its own.
std::string WordProcessorDocument() {
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New "
           "Roman;}}\r\n\\pard\\plain {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f0\\insrsid7091286 " +
           Cp1251Escapes("Имя:Петя") + "\\par }\r\n}\r\n";
}

// Whether the document is the old bytes, less any byte-order mark, with one
// paragraph put in somewhere and everything else kept as it was.
bool IsOldWithParagraphInserted(const std::string& document, std::string old) {
    // Extending drops the mark, so the three bytes are removed here before the comparison.
    if (old.starts_with("\xEF\xBB\xBF"))
        old.erase(0, 3);
    // This also guards the call below, which reads as many characters of the document as the old
    // text has.
    if (document.size() <= old.size())
        return false;
    // The common beginning ends where the paragraph was put in. With 100 old bytes, 140 new ones
    // and 98 in common, 40 were inserted, and the document from 138 on must equal the old bytes
    // from 98 on. A new paragraph starts with a backslash, so before a closing brace the split
    // falls exactly at its start.
    const auto prefix = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.end(), document.begin()).first - old.begin());
    const std::size_t inserted = document.size() - old.size();
    if (document.compare(prefix + inserted, std::string::npos, old, prefix) != 0)
        return false;
    const std::string paragraph = document.substr(prefix, inserted);
    return paragraph.starts_with("\\pard\\plain") && paragraph.ends_with("\\par\r\n");
}

} // namespace

// The first test covers old files of many kinds, and says for each whether it is extended or
// written anew. The second appends again and again to its own result, so a small difference from a
// full rewrite would show at once.
class RatingAppendTest : public QObject {
    Q_OBJECT

  private slots:
    void theResultReadsBackAsTheOldLinesAndTheNewOne_data();
    void theResultReadsBackAsTheOldLinesAndTheNewOne();
    void ourOwnDocumentGrowsExactlyAsAFullRewriteWouldWriteIt();
};

void RatingAppendTest::theResultReadsBackAsTheOldLinesAndTheNewOne_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("extendedInPlace");

    // The size is passed along, so a zero byte would not cut the data short.
    const auto bytes = [](const std::string& text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    const std::string ours = WriteRtfDocument({"Имя:Игрок 1", "Имя:Игрок 2 🙂"});

    QTest::newRow("our own document") << bytes(ours) << true;
    QTest::newRow("our own empty document") << bytes(WriteRtfDocument({})) << true;
    QTest::newRow("a word processor's document") << bytes(WordProcessorDocument()) << true;
    // A reader skips the unknown group, so the last text still ends at its paragraph mark and a
    // new paragraph can follow.
    QTest::newRow("a skipped group at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par{\\*\\unknown x}}") << true;
    QTest::newRow("blank lines after the brace") << bytes(ours + "\r\n\r\n  ") << true;
    QTest::newRow("a byte-order mark first") << bytes("\xEF\xBB\xBF" + ours) << true;

    // "two" is still an open paragraph; a new one put before the brace would run on from it.
    QTest::newRow("the last paragraph has no mark")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 one\\par two}") << false;
    // The first blank ends the control word and the second is text, so an unfinished paragraph
    // follows the mark.
    QTest::newRow("blanks after the last mark")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 one\\par  }") << false;
    QTest::newRow("lines after the brace")
        << bytes(ours + "added by hand\r\nand another\r\n") << false;
    // Without the closing brace there is no end of the document to insert before.
    QTest::newRow("cut off before the brace")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 one\\par") << false;
    // The new paragraph sets its own state, whatever the document ends in.
    QTest::newRow("a Latin font in force at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}"
                      "{\\f1\\fcharset0 B;}}\\f0 \\'c0\\par\\f1 }")
        << true;
    // Here a reader expects no fallback character after a Unicode escape. Unless the new paragraph
    // sets its own count, the fallback for the emoji would be read as text.
    QTest::newRow("no Unicode fallback at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par\\uc0 }") << true;
    // The opposite case: a reader skips two characters after each Unicode escape and would swallow
    // one that belongs to the line.
    QTest::newRow("two fallback characters at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par\\uc2 }") << true;
    // The Cyrillic of the new line must not be read in the document's Western code page.
    QTest::newRow("a Western code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9\\par}") << true;
    QTest::newRow("hidden text at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par\\v}") << true;
    QTest::newRow("a table row at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251\\trowd\\cellx1000\\intbl a\\cell\\row}") << true;
    QTest::newRow("a Western page and \\plain at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}}\\f0 "
                      "caf\\'e9\\par\\plain}")
        << true;
    QTest::newRow("a symbol font and another at the end")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}"
                      "{\\f1\\fcharset2 Symbol;}}\\f1 a\\par}")
        << true;
    // With nothing but symbol fonts in the table, the file is expected to be written anew.
    QTest::newRow("symbol fonts only")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 a\\par}") << false;
    QTest::newRow("markup after the brace")
        << bytes(ours + "\\'d1\\'f7\\'e5\\'f2:12\\par}\r\n}}\r\n") << false;
    // The one closing brace ends the inner group, so the document itself is still open.
    QTest::newRow("an unclosed skipped group")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par{\\*\\unknown }") << false;
    QTest::newRow("plain text") << QByteArray("Имя:Вася\r\nИмя:Петя\r\n") << false;
    QTest::newRow("an empty file") << QByteArray() << false;
}

void RatingAppendTest::theResultReadsBackAsTheOldLinesAndTheNewOne() {
    QFETCH(QByteArray, old);
    QFETCH(bool, extendedInPlace);
    const std::string oldBytes(old.constData(), static_cast<std::size_t>(old.size()));

    // The old bytes are read by the ordinary reader, so each row expects whatever a player would
    // have seen before the save.
    std::vector<std::string> expected = ReadRatingLines(oldBytes);
    expected.push_back(NewLine);
    const AppendedRating appended = AppendRatingLine(oldBytes, NewLine);

    QCOMPARE(ToQt(appended.lines), ToQt(expected));
    // The returned lines and the lines read back from the bytes are checked separately, as they
    // could disagree.
    QCOMPARE(ToQt(ReadRatingLines(appended.document())), ToQt(expected));
    // Checked in both directions: a needless rewrite fails the test as surely as an extension
    // where none is allowed.
    QCOMPARE(IsOldWithParagraphInserted(appended.document(), oldBytes), extendedInPlace);
    QVERIFY(appended.document().starts_with("{\\rtf"));
    QCOMPARE(appended.size(), appended.document().size());
}

void RatingAppendTest::ourOwnDocumentGrowsExactlyAsAFullRewriteWouldWriteIt() {
    std::vector<std::string> lines;
    std::string document = WriteRtfDocument(lines);
    // Covers an empty line, text full of rich text syntax, and letters outside Cyrillic.
    for (const std::string line : {"Имя:Вася", "", "}\\par{\\rtf1 x", "王小明 🙂", "Café"}) {
        lines.push_back(line);
        // Each round extends the document of the round before, starting from one without lines.
        document = AppendRatingLine(document, line).document();
        QCOMPARE(QByteArray::fromStdString(document),
                 QByteArray::fromStdString(WriteRtfDocument(lines)));
    }
}

// No application object is made, as the code under test works on bytes in memory.
QTEST_APPLESS_MAIN(RatingAppendTest)
#include "RatingAppendTest.moc"
