// SPDX-License-Identifier: GPL-3.0-or-later
// "Rating.dat" in every bad state we can put it in, saved from the menu of a
// running game played by an ordinary user (not root, who ignores permission
// bits). Each time: the right error box or none, the game runs on, and the
// file keeps every line it held, plus the new one when the save succeeded.

#include "FolderLockHolder.h"
#include "GameFolder.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "RtfWriter.h"
#include "WindowProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <filesystem>
#include <optional>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const QString RatingFile = "Rating.dat";
const QString NewLineStart = QString::fromUtf8("Имя:Ann Дата:");
const QString NewLineEnd = QString::fromUtf8(" не прошел, не жулил! Счет:0 Сложность:90");

Lines someLines(int count) {
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(formatRatingLine(
            {"Игрок " + std::to_string(i), "01.01.2024 12:00:" + std::to_string(i % 60), true,
             static_cast<std::int16_t>(i % 30000), static_cast<std::uint8_t>(i % 256)}));
    return lines;
}

QByteArray fileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& name, const QByteArray& bytes,
               QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile file(name);
    QVERIFY(file.open(mode));
    QCOMPARE(file.write(bytes), bytes.size());
}

Lines linesOf(const QByteArray& bytes) {
    return readRatingLines(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

QByteArray randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

QStringList folderEntries(const QString& path = ".") {
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System);
}

// Root hands the game folder to the ordinary user the window will run as.
void handToPlayer(const QString& folder) {
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    namespace fs = std::filesystem;
    const fs::path root = folder.toStdString();
    QVERIFY(::lchown(root.c_str(), nobody->pw_uid, nobody->pw_gid) == 0);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        QVERIFY(::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) == 0);
}

// The line the save added: the player, the date and the result of the game.
bool isNewLine(const std::string& line) {
    const QString text = QString::fromStdString(line);
    return text.startsWith(NewLineStart) && text.endsWith(NewLineEnd);
}

enum class Fault {
    ReadOnlyFile,
    UnreadableFile,
    ReadOnlyFolder,
    Directory,
    FullDisk,
    SymbolicLink,
    DanglingSymbolicLink,
    LargeFile,
    RandomBytes,
    RichTextHeaderThenRandomBytes,
    LockKeptByAnother,
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class RatingFileFaultTest : public QObject {
    Q_OBJECT

  private:
    // The window, started as a player and with a game running; nullptr with
    // the reason in `skipped` when this machine cannot set it up so.
    std::unique_ptr<WindowProcess> startGame(QStringList options, QString& skipped) {
        options << "--as-player";
        auto window = std::make_unique<WindowProcess>(options);
        const WindowProcess::Reply started = window->command("start");
        if (started.failure.startsWith("cannot ")) {
            skipped = started.failure.trimmed();
            return nullptr;
        }
        return window;
    }

    // The save: exactly the boxes expected, and the game running on after it.
    void saveAndPlayOn(WindowProcess& window, const QStringList& boxes) {
        const WindowProcess::Reply saved = window.command("save");
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure));
        QCOMPARE(saved.boxes, boxes);
        QCOMPARE(saved.state["running"], 1);
        QCOMPARE(saved.state["gameover"], 0);
        QCOMPARE(saved.state["score"], 0);
        QCOMPARE(saved.state["level"], 90);
        // Level 90 ticks every 100 ms: the time runs down, and nothing fails.
        const WindowProcess::Reply played = window.command("play 450");
        QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
        QCOMPARE(played.boxes, QStringList());
        QCOMPARE(played.state["running"], 1);
        QVERIFY2(played.state["timeleft"] < saved.state["timeleft"],
                 qPrintable(QString("time left %1, then %2")
                                .arg(saved.state["timeleft"])
                                .arg(played.state["timeleft"])));
    }

  private slots:
    void everyFaultKeepsTheGameRunningAndTheLines_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("box");
        const QString kept; // a save that succeeds shows no box
        QTest::newRow("read-only file") << Fault::ReadOnlyFile << "Cannot create file Rating.dat.";
        QTest::newRow("unreadable file") << Fault::UnreadableFile << "Cannot open file Rating.dat.";
        QTest::newRow("read-only folder")
            << Fault::ReadOnlyFolder << "Cannot create file Rating.dat.";
        QTest::newRow("a directory") << Fault::Directory << "Cannot open file Rating.dat.";
        QTest::newRow("full disk") << Fault::FullDisk << "Failed to Save Stream.";
        QTest::newRow("symbolic link") << Fault::SymbolicLink << kept;
        QTest::newRow("dangling symbolic link") << Fault::DanglingSymbolicLink << kept;
        QTest::newRow("50 MB") << Fault::LargeFile << kept;
        QTest::newRow("random bytes") << Fault::RandomBytes << kept;
        QTest::newRow("rich-text header, then random bytes")
            << Fault::RichTextHeaderThenRandomBytes << kept;
        // The save gives up after two seconds, and the window answers again.
        QTest::newRow("the folder's lock kept by another")
            << Fault::LockKeptByAnother << "Failed to Save Stream.";
    }
    void everyFaultKeepsTheGameRunningAndTheLines() {
        QFETCH(Fault, fault);
        QFETCH(QString, box);
        GameFolder folder;
        QByteArray before = bytes(writeRtfDocument(someLines(40)));
        QString savedFile = RatingFile; // where the lines end up
        QStringList options;
        switch (fault) {
        case Fault::Directory:
            QVERIFY(QFile::remove(RatingFile));
            QVERIFY(QDir().mkdir(RatingFile));
            writeFile("Rating.dat/keep", "lines");
            savedFile = "Rating.dat/keep";
            before = "lines";
            break;
        case Fault::SymbolicLink:
        case Fault::DanglingSymbolicLink:
            // The save goes through the link to its target, and the link stays.
            QVERIFY(QFile::remove(RatingFile));
            QVERIFY(QDir().mkdir("scores"));
            savedFile = "scores/all.dat";
            if (fault == Fault::SymbolicLink)
                writeFile(savedFile, before);
            else
                before.clear();
            QVERIFY(::symlink("scores/all.dat", "Rating.dat") == 0);
            break;
        case Fault::LargeFile:
            before = bytes(writeRtfDocument(someLines(280'000)));
            QVERIFY(before.size() > 50'000'000);
            break;
        case Fault::RandomBytes:
            before = randomBytes(64 << 10, 1);
            break;
        case Fault::RichTextHeaderThenRandomBytes:
            before = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 " +
                     randomBytes(64 << 10, 2);
            break;
        default:
            break;
        }
        if (fault != Fault::Directory && fault != Fault::SymbolicLink &&
            fault != Fault::DanglingSymbolicLink)
            writeFile(RatingFile, before);
        const Lines linesBefore = linesOf(before);
        const QStringList entriesBefore = folderEntries();

        handToPlayer(folder.path());
        if (fault == Fault::ReadOnlyFile)
            QVERIFY(::chmod("Rating.dat", 0444) == 0);
        if (fault == Fault::UnreadableFile)
            QVERIFY(::chmod("Rating.dat", 0200) == 0);
        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(::chmod(".", 0555) == 0);
        std::optional<FolderLockHolder> holder;
        if (fault == Fault::LockKeptByAnother) {
            holder.emplace(folder.path().toStdString());
            QVERIFY(holder->holds());
        }
        if (fault == Fault::FullDisk) {
            // Room for the old document and a little more, not for the new one.
            options << "--file-size-limit" << QString::number(before.size() + 16);
        }

        {
            QString skipped;
            auto window = startGame(options, skipped);
            if (!window)
                QSKIP(qPrintable(skipped));
            saveAndPlayOn(*window, box.isEmpty() ? QStringList() : QStringList{box});
            QVERIFY2(window->quit(), "the window process ended badly");
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(::chmod(".", 0755) == 0);

        // Nothing left behind, nothing taken away.
        QCOMPARE(folderEntries(), entriesBefore);
        if (fault == Fault::SymbolicLink || fault == Fault::DanglingSymbolicLink) {
            QCOMPARE(QFileInfo(RatingFile).symLinkTarget(),
                     QFileInfo(savedFile).absoluteFilePath());
            QCOMPARE(folderEntries("scores"), QStringList{"all.dat"});
        }
        const QByteArray after = fileBytes(savedFile);
        if (!box.isEmpty()) {
            QCOMPARE(after, before);
            return;
        }
        const Lines linesAfter = linesOf(after);
        QCOMPARE(linesAfter.size(), linesBefore.size() + 1);
        QVERIFY(std::equal(linesBefore.begin(), linesBefore.end(), linesAfter.begin()));
        QVERIFY2(isNewLine(linesAfter.back()), linesAfter.back().c_str());
    }

    // Another program adds lines to the file while the game runs; each save
    // keeps them, in their place.
    void linesAnotherProgramAppendsBetweenTwoSavesStay() {
        GameFolder folder;
        handToPlayer(folder.path());
        QString skipped;
        auto window = startGame({}, skipped);
        if (!window)
            QSKIP(qPrintable(skipped));
        saveAndPlayOn(*window, {});
        if (QTest::currentTestFailed())
            return;
        // Plain Windows-1251 text after our document's closing brace, the
        // way a script appending with ">>" adds it.
        const QByteArray appended =
            QByteArray("\xc8\xec\xff:\xcf\xe5\xf2\xff \xd1\xf7\xe5\xf2:5\r\n") +
            "second line without a break";
        writeFile(RatingFile, appended, QIODevice::Append);
        saveAndPlayOn(*window, {});
        QVERIFY2(window->quit(), "the window process ended badly");

        const Lines lines = folder.ratingLines();
        QCOMPARE(lines.size(), std::size_t{4});
        QVERIFY(isNewLine(lines[0]));
        QCOMPARE(lines[1], std::string("Имя:Петя Счет:5"));
        QCOMPARE(lines[2], std::string("second line without a break"));
        QVERIFY(isNewLine(lines[3]));
        QCOMPARE(folderEntries().filter("Rating"), QStringList{"Rating.dat"});
    }

    // A real full disk, where this machine lets a test mount one: the save
    // fails and keeps the old file; once there is room again it goes through.
    void aSaveOnAFullDiskFailsAndGoesThroughOnceThereIsRoom() {
        GameFolder folder;
        const QByteArray before = bytes(writeRtfDocument(someLines(40)));
        writeFile(RatingFile, before);
        handToPlayer(folder.path());
        QString skipped;
        auto window = startGame({"--small-disk", "8192"}, skipped);
        if (!window)
            QSKIP(qPrintable(skipped));
        QCOMPARE(window->command("fill").failure, QString());
        saveAndPlayOn(*window, {"Failed to Save Stream."});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window->command("rating").rating, before);

        QCOMPARE(window->command("free").failure, QString());
        saveAndPlayOn(*window, {});
        if (QTest::currentTestFailed())
            return;
        const Lines lines = linesOf(window->command("rating").rating);
        QCOMPARE(lines.size(), std::size_t{41});
        const Lines old = someLines(40);
        QVERIFY(std::equal(old.begin(), old.end(), lines.begin()));
        QVERIFY(isNewLine(lines.back()));
        QVERIFY2(window->quit(), "the window process ended badly");
        // The small disk lay over the folder and left it as it was.
        QCOMPARE(fileBytes(RatingFile), before);
    }
};

QTEST_GUILESS_MAIN(RatingFileFaultTest)
#include "RatingFileFaultTest.moc"
