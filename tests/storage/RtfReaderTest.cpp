// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformError.h"
#include "RatingText.h"
#include "Utf8.h"

#include "LinesForComparison.h"
#include <QFile>
#include <QStringList>

#include <QTest>

#include <random>

using namespace plimtok;
using plimtok::test::ToQt;

namespace {

// Feeds rich text to ReadRatingLines and compares the paragraphs that come back, as Qt strings so
// that a mismatch prints readably. The input comes from fixture files of several writers, from
// short hand-made documents, and from generated ones that are very deep, random or too long. Where
// a refusal is expected, the exception's message is compared instead of the lines.
std::string Fixture(const char* name) {
    // The macro must expand to a string literal, because it is joined to "/" at compile time.
    QFile file(QStringLiteral(PLIMTOK_RTF_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Turns the outcome of a read into a string: the message of a PlatformError, or a null string when
// the read succeeds. Any other type of exception passes through and fails the test.
QString LoadError(const std::string& bytes, const RatingLimits& limits = {}) {
    try {
        ReadRatingLines(bytes, limits);
    } catch (const PlatformError& error) {
        return error.what();
    }
    return {};
}

} // namespace

class RtfReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void documentsOfOtherWritersGiveTheirParagraphs_data();
    void documentsOfOtherWritersGiveTheirParagraphs();
    void damagedAndOddDocumentsAreReadForWhatTheyHold_data();
    void damagedAndOddDocumentsAreReadForWhatTheyHold();
    void groupsNestedThousandsDeepAreRead();
    void garbageAfterTheHeaderGivesValidText();
    void aDocumentOfMoreParagraphsThanAnyRatingIsRefused();
};

void RtfReaderTest::documentsOfOtherWritersGiveTheirParagraphs_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("paragraphs");

    QTest::newRow("WordPad")
        << "wordpad.rtf"
        << QStringList{"Имя:Вася Дата:12.03.2024 10:15:00 Прошел! не жулил! Счет:420 Сложность:57",
                       "Plain Latin line", "Полужирный курсив", "", "after an empty paragraph"};
    QTest::newRow("Word") << "word.rtf"
                          << QStringList{"Имя:Петя — тест", "“Цитата” ссылка\t1\t2", "пункт",
                                         "Café € 😀"};
    QTest::newRow("LibreOffice") << "libreoffice.rtf"
                                 << QStringList{"Имя:Оля Дата:01.01.2024", "Bold and italic № 5",
                                                "中文"};
    QTest::newRow("TextEdit") << "textedit.rtf"
                              << QStringList{"Имя:Аня Дата:02.02.2024",
                                             "Second line with a brace { and a backslash \\", "",
                                             "😀 smile"};
    // A line break within a paragraph stays as "\n" inside one string and does not start a new
    // entry.
    QTest::newRow("converter") << "converter.rtf"
                               << QStringList{"Привет world", "code\nnext", "•\titem"};
    QTest::newRow("Cyrillic font in a Western document")
        << "cyrillic-font-in-western-document.rtf" << QStringList{"Café Рекорд é", "Имя:È"};
    QTest::newRow("double-byte Japanese page")
        << "shift-jis.rtf" << QStringList{"あい abc 日本 表ｱ"};
}

void RtfReaderTest::documentsOfOtherWritersGiveTheirParagraphs() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, paragraphs);
    const std::string bytes = Fixture(qPrintable(fixture));
    // A fixture that cannot be opened arrives as an empty string. Stopping here names the file
    // instead of reporting a puzzling difference in paragraphs.
    QVERIFY2(!bytes.empty(), qPrintable(fixture));
    QCOMPARE(ToQt(ReadRatingLines(bytes)), paragraphs);
}

// The column is a QByteArray because some rows hold bytes that are not valid UTF-8, or NULs, which
// a QString column would not carry unchanged.
void RtfReaderTest::damagedAndOddDocumentsAreReadForWhatTheyHold_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paragraphs");

    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << QStringList{};
    QTest::newRow("last paragraph without a mark")
        << QByteArray("{\\rtf1 a\\par b}") << QStringList{"a", "b"};
    // The first space only ends the control word \par, the second is text. A blank tail without a
    // paragraph mark does not count as a paragraph.
    QTest::newRow("blanks before the closing brace")
        << QByteArray("{\\rtf1 a\\par  }") << QStringList{"a"};
    QTest::newRow("cut off inside a paragraph")
        << QByteArray("{\\rtf1\\ansi a\\par b") << QStringList{"a", "b"};
    QTest::newRow("cut off inside a control word")
        << QByteArray("{\\rtf1 a\\pa") << QStringList{"a"};
    QTest::newRow("cut off after a backslash") << QByteArray("{\\rtf1 a\\") << QStringList{"a"};
    QTest::newRow("cut off in the font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Ar") << QStringList{};
    // Only the \' is dropped and what follows is read as text: "zz" from the first, "4" from the
    // second, whose next character is already the backslash of \par.
    QTest::newRow("broken hex escape is dropped")
        << QByteArray("{\\rtf1 a\\'zz\\'4\\par}") << QStringList{"azz4"};
    // What follows the document's closing brace is kept as plain text lines.
    QTest::newRow("lines appended after the document")
        << QByteArray("{\\rtf1\\ansi a\\par}\r\n\xC8\xEC\xFF:\xCF\xE5\xF2\xFF\r\nb\r\n")
        << QStringList{"a", "Имя:Петя", "b"};
    // ...but a line that begins as markup is read as rich text, as word
    // processors read it.
    QTest::newRow("one closing brace too many")
        << QByteArray("{\\rtf1 a\\par}}") << QStringList{"a"};
    // The code page of the closed document still applies: d1 f7 e5 f2 is "Счет" in Windows-1251.
    QTest::newRow("a paragraph of markup after the document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par}\r\n\\'d1\\'f7\\'e5\\'f2:12\\par}\r\n")
        << QStringList{"a", "Счет:12"};
    // The empty line and the line of stray braces add no paragraph, and switching between plain
    // and markup lines keeps the order of the file.
    QTest::newRow("markup and plain lines after the document, in order")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\\par}\r\nplain 1\r\n\r\n}}\r\nplain "
                      "2\r\n{\\b bold}\r\n")
        << QStringList{"a", "plain 1", "plain 2", "bold"};
    // A QByteArray made from a literal ends at the first NUL, so the two NULs are appended
    // separately.
    QTest::newRow("blanks and NULs after the document")
        << QByteArray("{\\rtf1 a\\par}\r\n \t\r\n") + QByteArray(2, '\0') << QStringList{"a"};
    // A count beyond the end takes everything that is left, closing brace included, and the text
    // read before it is kept.
    QTest::newRow("\\bin longer than the file")
        << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << QStringList{"a"};
    // After the space that ends \bin3, the three raw bytes are "{", "}" and the backslash. The "b"
    // that follows is therefore text, not the control word for bold.
    QTest::newRow("\\bin data may hold braces")
        << QByteArray("{\\rtf1 a\\bin3 {}\\b\\par}") << QStringList{"ab"};
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b\\par}") << QStringList{"ab"};
    // The fallback skip swallows "abc" and stops at the brace, however large the count, so "def"
    // survives.
    QTest::newRow("huge \\uc skips only to the group's end")
        << QByteArray("{\\rtf1\\uc2147483647 \\u1048 abc{}def\\par}") << QStringList{"Иdef"};
    // Text that names no font is in the default font, here a Cyrillic one.
    QTest::newRow("text in the \\deff font only")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0\\fcharset0 Times;}"
                      "{\\f1\\fcharset204 Arial;}}\\'c8\\'ec\\'ff\\par}")
        << QStringList{"Имя"};
    QTest::newRow("\\uc0 skips nothing")
        << QByteArray("{\\rtf1\\uc0\\u1048 ab\\par}") << QStringList{"Иab"};
    // Each \'hh counts as one fallback character, so both are skipped and "b" remains.
    QTest::newRow("\\uc2 skips two")
        << QByteArray("{\\rtf1\\uc2\\u1048\\'c8\\'e8b\\par}") << QStringList{"Иb"};
    QTest::newRow("\\u out of range")
        << QByteArray("{\\rtf1 \\u70000?\\u-40000?\\par}") << QStringList{"\uFFFD\uFFFD"};
    // Negative values have 65536 added: -10179 is D83D, a high surrogate, and -8704 is DE00, a low
    // one. The "x" between them keeps them from pairing, so each becomes U+FFFD.
    QTest::newRow("lone surrogates")
        << QByteArray("{\\rtf1 \\u-10179?x\\u-8704?\\par}") << QStringList{"\uFFFDx\uFFFD"};
    // Word processors write each letter as \uN and a fallback.
    QTest::newRow("\\uN with \\'hh, plain and spaced fallbacks")
        << QByteArray("{\\rtf1\\uc1 \\u1048\\'c8\\u1084?\\u1103 \\'ff\\u-3913?.\\par}")
        << QStringList{"Имя\uF0B7."};
    QTest::newRow("a control word stands in as the fallback")
        << QByteArray("{\\rtf1\\uc1 \\u1048\\u1084\\'ec x\\par}") << QStringList{"Иì x"};
    // The same two halves as in the lone surrogates row, now with only a skipped fallback between
    // them, combine into U+1F600.
    QTest::newRow("a surrogate pair in a run of escapes")
        << QByteArray("{\\rtf1\\uc1 \\u1048?\\u-10179?\\u-8704?\\u1084?\\par}")
        << QStringList{"И😀м"};
    QTest::newRow("\\uN with a number too long")
        << QByteArray("{\\rtf1\\uc1 \\u10480000?a\\par}") << QStringList{"\uFFFDa"};
    QTest::newRow("unknown code page reads as 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9\\par}") << QStringList{"é"};
    // iconv holds a Vietnamese letter back for a combining mark that may follow.
    QTest::newRow("Vietnamese code page keeps its letters")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1258 Name \\{x\\}\\'e0\\par}")
        << QStringList{"Name {x}à"};
    QTest::newRow("no code page named means 1252")
        << QByteArray("{\\rtf1 \\'e9\\par}") << QStringList{"é"};
    // The whole group is skipped with its nested group and its \par, so "a" and "b" stay in one
    // paragraph.
    QTest::newRow("unknown ignorable destination")
        << QByteArray("{\\rtf1 a{\\*\\foo hidden{\\b deeper}\\par}b\\par}") << QStringList{"ab"};
    QTest::newRow("control symbols")
        << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\|e\\:f\\par}") << QStringList{"a\u00A0bc\u2011def"};
    QTest::newRow("section and row marks end paragraphs")
        << QByteArray("{\\rtf1 a\\sect b\\row c\\par}") << QStringList{"a", "b", "c"};
    QTest::newRow("line breaks in the source mean nothing")
        << QByteArray("{\\rtf1 ab\r\ncd\ref\\par\n}") << QStringList{"abcdef"};
    // The header word must be exactly "rtf". Otherwise the input is split at line ends and braces
    // and backslashes are kept as typed.
    QTest::newRow("a header word that is not rtf means plain text")
        << QByteArray("{\\rtfx a}\r\nb") << QStringList{"{\\rtfx a}", "b"};
    QTest::newRow("header without a version") << QByteArray("{\\rtf a\\par}") << QStringList{"a"};
    QTest::newRow("UTF-8 mark before the header")
        << QByteArray("\xEF\xBB\xBF{\\rtf1 a\\par}") << QStringList{"a"};
}

void RtfReaderTest::damagedAndOddDocumentsAreReadForWhatTheyHold() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(ToQt(ReadRatingLines(bytes.toStdString())), paragraphs);
}

// Nesting depth comes from the input, so it must not be able to exhaust the reader's stack or lose
// the text at the bottom.
void RtfReaderTest::groupsNestedThousandsDeepAreRead() {
    // Never closed.
    QCOMPARE(ToQt(ReadRatingLines("{\\rtf1 " + std::string(100'000, '{') + "deep")),
             QStringList{"deep"});

    // Closed again, with a hidden group and a font change past the depth
    // where groups stop keeping formatting of their own.
    const std::string open(1500, '{');
    // As many braces close as were opened, so the last \'c8 is read at the document's own level.
    const std::string close(1500, '}');
    // The same byte is read twice: C8 is "И" under the Cyrillic font set deep down and "È" once
    // the outer level's formatting is back. "hidden" must stay out even at that depth.
    const std::string document = "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset204 A;}}" + open +
                                 "{\\*\\foo hidden}x{\\f1\\'c8}" + close + "\\'c8\\par}";
    // The font set 1,500 levels down holds until the reader is back at the
    // depth where groups keep their own formatting.
    QCOMPARE(ToQt(ReadRatingLines(document)), QStringList{"xИÈ"});
}

void RtfReaderTest::garbageAfterTheHeaderGivesValidText() {
    // The fixed seed makes every run with the same standard library produce the same bytes, so a
    // failing round can be repeated.
    std::mt19937 random(20240312);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 40; ++round) {
        // Odd rounds start with a header and go through the rich text path, even rounds start with
        // random bytes.
        std::string bytes = round % 2 ? "{\\rtf1" : "";
        for (int i = 0; i < 4096; ++i) {
            // Lean towards the characters that steer the reader.
            const int pick = byte(random);
            // About one byte in six (40 of 256) is drawn from the list. The 28 must equal the
            // list's length. Picks 28 to 39 wrap to the first twelve characters, so backslash,
            // braces and quote come up twice as often as the later ones.
            bytes += pick < 40 ? "\\{}'u0123456789-abcfinprt\r\n "[pick % 28]
                               : static_cast<char>(byte(random));
        }
        for (const std::string& line : ReadRatingLines(bytes))
            QVERIFY2(IsValidUtf8(line), qPrintable(QString("round %1").arg(round)));
    }
}

// Builds exactly 1000 empty paragraphs, the most these limits allow, and then adds one more in
// three ways: inside the document, as a plain line after it, and as markup after it.
void RtfReaderTest::aDocumentOfMoreParagraphsThanAnyRatingIsRefused() {
    // The limit lowered, so the test reaches it at once.
    const RatingLimits limits{.lines = 1000};
    std::string document = "{\\rtf1 ";
    for (std::size_t i = 0; i < limits.lines; ++i)
        document += "\\par ";
    // The closing brace adds no paragraph, so a document exactly at the limit is accepted. The
    // null string means that nothing was thrown.
    QCOMPARE(LoadError(document + "}", limits), QString());
    QCOMPARE(LoadError(document + "\\par }", limits), "Failed to Load Stream");
    // Lines after the document count as well.
    QCOMPARE(LoadError(document + "}\r\none more\r\n", limits), "Failed to Load Stream");
    QCOMPARE(LoadError(document + "}\r\n{\\b one more}\r\n", limits), "Failed to Load Stream");
}

QTEST_GUILESS_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
