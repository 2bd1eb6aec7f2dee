// SPDX-License-Identifier: GPL-3.0-or-later
// The rating file as word processors read it: the game's own documents and
// documents other programs wrote, each after a save added a line, converted
// to plain text by AbiWord (and LibreOffice where it is installed). Every
// line the game reads must be there, in order, with the same characters.

#include "RatingText.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";

// Cyrillic, the markup's own characters and a character beyond the Basic
// Multilingual Plane, in a player's name.
const std::string TrickyLine =
    "Имя:Вася {\\par} \\\\ 🙂 Дата:05.03.2024 07:08:09 Прошел! не "
    "жулил! Счет:400 Сложность:60";

// The converted text's lines, blanks trimmed and empty lines dropped:
// word processors differ in how they show table cells and gaps.
QStringList textLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// Whether every line the game reads is among the converted lines, in order.
QString firstMissing(const Lines& game, const QStringList& converted) {
    qsizetype at = 0;
    for (const std::string& line : game) {
        QString wanted = QString::fromStdString(line).trimmed();
        if (wanted.isEmpty())
            continue;
        while (at < converted.size() && converted[at] != wanted)
            ++at;
        if (at == converted.size())
            return wanted;
        ++at;
    }
    return {};
}

struct Converter {
    QString name;
    QString program;
    QStringList arguments; // the file's name is added last
    QString output;        // the converted file
};

QString convert(const Converter& converter) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(converter.program, QStringList(converter.arguments) << "Rating.rtf");
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        return "conversion failed: " + QString::fromLocal8Bit(process.readAll());
    return QString::fromStdString(readBytes(converter.output.toStdString()));
}

} // namespace

class WordProcessorTest : public QObject {
    Q_OBJECT

  private slots:
    void everyLineTheGameReadsIsThereInOrder_data();
    void everyLineTheGameReadsIsThereInOrder();
};

void WordProcessorTest::everyLineTheGameReadsIsThereInOrder_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("saves");
    const QByteArray cyrillicFont =
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}";
    // "Петя" in Windows-1251.
    const QByteArray petya = "\\'cf\\'e5\\'f2\\'ff";

    QTest::newRow("the game's own file, grown from empty") << QByteArray() << 3;
    QTest::newRow("ending in hidden text") << cyrillicFont + "}\\f0 " + petya + "\\par\\v}" << 1;
    QTest::newRow("ending in a symbol font")
        << cyrillicFont + "{\\f1\\fcharset2 Symbol;}}\\f0 " + petya + "\\par\\f1 }" << 1;
    QTest::newRow("ending in a table row")
        << cyrillicFont + "}\\f0 " + petya + "\\par\\trowd\\cellx2000\\intbl 12\\cell\\row}" << 1;
    QTest::newRow("a Western page ending after \\plain")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0 "
                      "caf\\'e9\\par\\plain}")
        << 1;
    QTest::newRow("a byte-order mark first")
        << "\xEF\xBB\xBF" + cyrillicFont + "}\\f0 " + petya + "\\par}" << 1;
}

void WordProcessorTest::everyLineTheGameReadsIsThereInOrder() {
    QFETCH(QByteArray, old);
    QFETCH(int, saves);
    ScratchFolder folder;
    QVERIFY(folder.isValid());
    writeBytes(RatingFile, old.toStdString());
    for (int i = 0; i < saves; ++i)
        SaveRating(RatingFile, TrickyLine);
    const std::string saved = readBytes(RatingFile);
    QVERIFY(saved.starts_with("{\\rtf"));
    const Lines game = readRatingLines(saved);
    QCOMPARE(game.back(), TrickyLine);
    writeBytes("Rating.rtf", saved);

    std::vector<Converter> converters;
    const QString abiword = QStandardPaths::findExecutable("abiword");
    QVERIFY2(!abiword.isEmpty(), "AbiWord is one of the test packages: tools/install-deps.sh test");
    converters.push_back(
        {"AbiWord", abiword, {"--to=txt", "--to-name=abiword.txt"}, "abiword.txt"});
    const QString office = QStandardPaths::findExecutable("soffice");
    // A profile of its own in the scratch folder: on the user's profile a
    // LibreOffice already running (an open document, another conversion)
    // takes the request over, and this one ends without converting.
    const QString profile = "-env:UserInstallation=" +
                            QUrl::fromLocalFile(folder.filePath("office-profile")).toString();
    if (!office.isEmpty())
        converters.push_back({"LibreOffice",
                              office,
                              {profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8"},
                              "Rating.txt"});
    else
        qInfo("LibreOffice is not installed: AbiWord alone reads the documents");

    for (const Converter& converter : converters) {
        const QString text = convert(converter);
        const QString missing = firstMissing(game, textLines(text));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(converter.name + " lacks \"" + missing + "\" in:\n" + text));
    }
}

QTEST_GUILESS_MAIN(WordProcessorTest)
#include "WordProcessorTest.moc"
