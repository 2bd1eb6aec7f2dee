// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAccessChecks.h"
#include "PlatformError.h"
#include "RatingDocument.h"
#include "RatingLinesFixture.h"
#include "RatingText.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "SavingChild.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

// Provokes failures while a result is saved and checks that the rating file keeps its bytes.
// Before each test a fresh folder gets a document of three lines; the test then locks, replaces,
// fills or links the file and saves one more line. A helper turns the raised error into text,
// where empty means success. After a failure the tests compare the old bytes and mostly the
// folder's contents too, so that a temporary file left behind is noticed.
const std::string RatingFile = "Rating.dat";

// The message of the PlatformError a save raises, or "" when it succeeds.
QString SaveError(const std::string& fileName = RatingFile, const RatingLimits& limits = {}) {
    // Other kinds of exception are not caught here and so fail the test.
    try {
        SaveRating(fileName, NewRatingLine, limits);
    } catch (const PlatformError& error) {
        return error.what();
    }
    return {};
}

// Hidden and system entries are listed too, so neither a leftover whose name starts with a dot nor
// a dangling link goes unseen.
QStringList FolderEntries(const QString& folder = ".") {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// Limits small enough for a test to reach them at once.
constexpr RatingLimits SmallLimits{.bytes = 64LL * 1024, .lines = 1000};

std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Plain Windows-1251 text of Cyrillic letters: each byte becomes "\'hh" in
// the rich text written for it, four times its size.
std::string CyrillicPlainText(std::size_t bytes) {
    // Each full line is 98 letters and a CR LF, 100 bytes in all, so 15,000 bytes make 150 lines
    // and the line limit stays far away.
    std::string text;
    while (text.size() < bytes)
        text += text.size() % 100 == 98 ? '\r' : text.size() % 100 == 99 ? '\n' : '\xC8';
    return text;
}

// Runs a save in a child process set up by `prepare`, and returns its error.
template <typename Prepare> QString SaveErrorInChild(Prepare prepare) {
    // A lowered limit or a changed signal setting would last for the rest of the process, so they
    // are confined to a child, which sends its error back through this pipe.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        prepare();
        // A limit on file sizes does not apply to a pipe, so the message still gets through.
        const std::string error = SaveError().toStdString();
        (void)!::write(pipeEnds[1], error.data(), error.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own writing end, so reading stops when the child exits. With that
    // end still open, the loop would wait forever.
    std::string error;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromStdString(error);
}

} // namespace

class RatingFileFailureTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void anUnreadableFileIsNeitherReadNorOverwritten();
    void aReadOnlyFileKeepsItsLines();
    void aReadOnlyFolderKeepsTheFile();
    void aDirectoryNamedRatingDatIsNoFile();
    void theErrorNamesTheFileAsItWasGiven();
    void aFileTooLargeToReadIsLeftAlone();
    void aSaveRunningOutOfDiskKeepsTheOldFile();
    void aSaveWhoseDocumentWouldBeRefusedWritesNothing_data();
    void aSaveWhoseDocumentWouldBeRefusedWritesNothing();
    void aSaveNeverWritesAFileTheNextSaveRefuses();
    void aLinkIsFollowedOnlyWhereNoOneElseCouldHavePlantedIt_data();
    void aLinkIsFollowedOnlyWhereNoOneElseCouldHavePlantedIt();

  private:
    void expectRefusal(const QString& message);

    // Held by pointer so that each test gets a folder made in init and removed in cleanup.
    std::unique_ptr<ScratchFolder> folder_;
    // The bytes the file held before the save, which a refused save must leave in place.
    std::string before_;
};

void RatingFileFailureTest::init() {
    folder_ = std::make_unique<ScratchFolder>();
    QVERIFY(folder_->isValid());
    before_ = WriteRtfDocument(OldRatingLines(3));
    WriteBytes(RatingFile, before_);
}

void RatingFileFailureTest::cleanup() {
    folder_.reset();
}

// The save fails with the message, and the file does not change.
void RatingFileFailureTest::expectRefusal(const QString& message) {
    // A failed comparison leaves just this function and not the test that called it, so call it as
    // the last step.
    QCOMPARE(SaveError(), message);
    ::chmod(RatingFile.c_str(), 0644);
    // The mode was set back just above, because a test may have made the file unreadable.
    QCOMPARE(ReadBytes(RatingFile), before_);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

void RatingFileFailureTest::anUnreadableFileIsNeitherReadNorOverwritten() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process reads any file whatever its permissions");
    // Writing stays allowed and reading does not. A save that took an unreadable file for an empty
    // one would replace it and lose its lines.
    QVERIFY(::chmod(RatingFile.c_str(), 0200) == 0);
    expectRefusal("Cannot open file Rating.dat");
}

void RatingFileFailureTest::aReadOnlyFileKeepsItsLines() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process writes any file whatever its permissions");
    // Replacing a file by a rename asks for write permission on the folder, not on the file, so
    // the save has to respect the file's own mode by itself.
    QVERIFY(::chmod(RatingFile.c_str(), 0444) == 0);
    expectRefusal("Cannot create file Rating.dat");
}

void RatingFileFailureTest::aReadOnlyFolderKeepsTheFile() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process writes into any folder whatever its permissions");
    // The file itself stays writable, but no new file can be made beside it.
    QVERIFY(::chmod(".", 0555) == 0);
    QCOMPARE(SaveError(), "Cannot create file Rating.dat");
    // Restored before the checks, so the folder can be cleaned up afterwards.
    QVERIFY(::chmod(".", 0755) == 0);
    QCOMPARE(ReadBytes(RatingFile), before_);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

void RatingFileFailureTest::aDirectoryNamedRatingDatIsNoFile() {
    QVERIFY(QFile::remove(QString::fromStdString(RatingFile)));
    QVERIFY(QDir().mkdir("Rating.dat"));
    QCOMPARE(SaveError(), "Cannot open file Rating.dat");
    QVERIFY(QFileInfo("Rating.dat").isDir());
    // Nothing may be written inside the directory either.
    QVERIFY(QDir("Rating.dat").isEmpty());
}

void RatingFileFailureTest::theErrorNamesTheFileAsItWasGiven() {
    // A directory in the file's place is a simple way to get an error for a path with a folder in
    // it; the message must keep that folder.
    QVERIFY(QDir().mkpath("sub/Rating.dat"));
    QString error;
    try {
        SaveRating("sub/Rating.dat", NewRatingLine);
    } catch (const PlatformError& raised) {
        error = raised.what();
    }
    QCOMPARE(error, "Cannot open file sub/Rating.dat");
}

void RatingFileFailureTest::aFileTooLargeToReadIsLeftAlone() {
    // Sparse: it takes no disk space.
    const int fd = ::open(RatingFile.c_str(), O_WRONLY);
    QVERIFY(fd >= 0);
    // One byte over the default limit.
    QVERIFY(::ftruncate(fd, RatingLimits{}.bytes + 1) == 0);
    ::close(fd);
    // The file is refused while it is read, before anything is written.
    QCOMPARE(SaveError(), "Failed to Load Stream");
    QCOMPARE(QFileInfo("Rating.dat").size(), RatingLimits{}.bytes + 1);
}

void RatingFileFailureTest::aSaveRunningOutOfDiskKeepsTheOldFile() {
    // A file-size limit makes writes fail the way a full disk does.
    // Room for the old document, not for the new one.
    const auto room = static_cast<rlim_t>(before_.size());
    const QString error = SaveErrorInChild([room] {
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old document fits exactly, so any longer one runs into the limit.
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(error, "Failed to Save Stream");
    QCOMPARE(ReadBytes(RatingFile), before_);
    // The partly written new file must be gone as well.
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

// The files that used to be saved into a document every later save refused,
// at limits lowered so the test reaches them at once.
void RatingFileFailureTest::aSaveWhoseDocumentWouldBeRefusedWritesNothing_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("error");
    const auto bytes = [](const std::string& text) { return QByteArray::fromStdString(text); };
    // The limits here are 1000 lines and 65,536 bytes.
    const std::size_t lines = SmallLimits.lines;
    const auto size = static_cast<std::size_t>(SmallLimits.bytes);

    // The 1000 old lines are within the limit, but the new one would make 1001.
    QTest::newRow("short plain lines, as many as the limit")
        << bytes(Repeated("a\r\n", lines)) << "Failed to Save Stream";
    // 999 old lines and the new one make exactly 1000, which is still allowed.
    QTest::newRow("short plain lines, one under the limit")
        << bytes(Repeated("a\r\n", lines - 1)) << QString();
    QTest::newRow("our own document, as many lines as the limit")
        << bytes(WriteRtfDocument(Lines(lines, "a"))) << "Failed to Save Stream";
    // 21,845 bytes can be read, but with nearly every byte written as four they come to over
    // 85,000, past the limit.
    QTest::newRow("Cyrillic plain text a third of the size limit")
        << bytes(CyrillicPlainText(size / 3)) << "Failed to Save Stream";
    // 13,107 bytes grow to a little over 51,000 and leave room for the markup.
    QTest::newRow("Cyrillic plain text a fifth of the size limit")
        << bytes(CyrillicPlainText(size / 5)) << QString();
    QTest::newRow("control bytes a third of the size limit")
        << bytes(std::string(size / 3, '\x01')) << "Failed to Save Stream";
    QTest::newRow("control bytes a tenth of the size limit")
        << bytes(std::string(size / 10, '\x01')) << QString();
    const std::string ours = WriteRtfDocument({"a"});
    // The last three bytes, the brace and its line break, are taken off, line breaks fill the
    // space and the ending is put back. Bare line breaks are not text in rich text, so the
    // document still holds one line, but it ends at most one byte below the limit and has no room
    // for another paragraph.
    QTest::newRow("our own document just under the size limit")
        << bytes(ours.substr(0, ours.size() - 3) + Repeated("\r\n", (size - ours.size()) / 2) +
                 "}\r\n")
        << "Failed to Save Stream";
    // Too large to be read at all, so the error is the one for loading, not for saving.
    QTest::newRow("one byte over the size limit")
        << bytes(std::string(size + 1, 'a')) << "Failed to Load Stream";
}

void RatingFileFailureTest::aSaveWhoseDocumentWouldBeRefusedWritesNothing() {
    QFETCH(QByteArray, old);
    QFETCH(QString, error);
    const std::string before = old.toStdString();
    WriteBytes(RatingFile, before);

    QCOMPARE(SaveError(RatingFile, SmallLimits), error);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
    if (!error.isEmpty()) {
        QCOMPARE(ReadBytes(RatingFile), before);
        return;
    }
    // What a save writes, the next one reads.
    const std::string after = ReadBytes(RatingFile);
    QVERIFY(after.size() <= static_cast<std::size_t>(SmallLimits.bytes));
    const Lines lines = ReadRatingLines(after, SmallLimits);
    // The old bytes are read at the default limits, and the new file must hold exactly one line
    // more.
    QCOMPARE(lines.size(), ReadRatingLines(before).size() + 1);
    QCOMPARE(lines.back(), NewRatingLine);
}

// Files growing a little at a time across both limits: every save either
// fails and writes nothing, or writes what the next read accepts.
void RatingFileFailureTest::aSaveNeverWritesAFileTheNextSaveRefuses() {
    int saved = 0;
    int refused = 0;
    // A failed comparison leaves just this lambda, so both loops below also ask whether the test
    // has failed.
    const auto check = [&](const std::string& before) {
        WriteBytes(RatingFile, before);
        const QString error = SaveError(RatingFile, SmallLimits);
        if (!error.isEmpty()) {
            QCOMPARE(error, "Failed to Save Stream");
            QCOMPARE(ReadBytes(RatingFile), before);
            ++refused;
            return;
        }
        const std::string after = ReadBytes(RatingFile);
        QVERIFY(after.size() <= static_cast<std::size_t>(SmallLimits.bytes));
        QCOMPARE(ReadRatingLines(after, SmallLimits).back(), NewRatingLine);
        ++saved;
    };
    // The rewritten document crosses the size limit between these.
    for (std::size_t size = 15'000; size < 17'000 && !QTest::currentTestFailed(); size += 37)
        check(CyrillicPlainText(size));
    // Takes 997 to 1000 old lines: the first three leave room for one more, the last does not.
    for (std::size_t lines = SmallLimits.lines - 3;
         lines <= SmallLimits.lines && !QTest::currentTestFailed(); ++lines)
        check(Repeated("x\n", lines));
    // Without both outcomes the sizes would have missed the limit, and the test would show nothing
    // about it.
    QVERIFY(saved > 0 && refused > 0);
    qInfo("%d saves went through, %d were refused", saved, refused);
}

void RatingFileFailureTest::aLinkIsFollowedOnlyWhereNoOneElseCouldHavePlantedIt_data() {
    QTest::addColumn<bool>("playersLink");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("followed");
    constexpr int Shared = 01777;      // as /tmp
    constexpr int GroupShared = 02775; // a family's or a class's folder
    constexpr int Own = 0755;
    QTest::newRow("the player's link in a shared folder") << true << Shared << false << true;
    QTest::newRow("the player's dangling link in a shared folder")
        << true << Shared << true << true;
    QTest::newRow("another user's link in a shared folder") << false << Shared << false << false;
    QTest::newRow("another user's dangling link in a shared folder")
        << false << Shared << true << false;
    QTest::newRow("another user's link in a group's folder")
        << false << GroupShared << false << false;
    // Write access to this folder is the player's alone, so the link is followed although it
    // belongs to someone else.
    QTest::newRow("another user's link in the player's own folder")
        << false << Own << false << true;
}

// "game/Rating.dat" is a link to "scores.dat" beside the game folder, which
// is the player's own folder, one a group may write to, or one everybody
// may write to, as /tmp.
void RatingFileFailureTest::aLinkIsFollowedOnlyWhereNoOneElseCouldHavePlantedIt() {
    QFETCH(bool, playersLink);
    QFETCH(int, folderMode);
    QFETCH(bool, dangling);
    QFETCH(bool, followed);
    const passwd* nobody = ::getpwnam("nobody");
    // Giving a link to another user takes root, so those rows are skipped otherwise; the rows with
    // the player's own link still run.
    if (!playersLink && (::geteuid() != 0 || !nobody))
        QSKIP("only root can make a link that belongs to another user");

    QVERIFY(QDir().mkdir("game"));
    // Set apart from the creation, because the process's mask would take bits away from a mode
    // given there.
    QVERIFY(::chmod("game", static_cast<mode_t>(folderMode)) == 0);
    // The file made in init is not used here; the name is needed inside the game folder instead.
    QVERIFY(QFile::remove("Rating.dat"));
    if (!dangling)
        WriteBytes("scores.dat", before_);
    // The target is resolved from the folder that holds the link, so it names scores.dat beside
    // "game". The link can be made whether or not the target exists.
    QVERIFY(::symlink("../scores.dat", "game/Rating.dat") == 0);
    // Changes the owner of the link itself and leaves its target alone.
    if (!playersLink)
        QVERIFY(::lchown("game/Rating.dat", nobody->pw_uid, nobody->pw_gid) == 0);
    const QStringList entriesBefore = FolderEntries();

    const QString error = SaveError("game/Rating.dat");
    // Followed or refused, the link must remain a link: a save replaces the file it points to and
    // not the link.
    QVERIFY(QFileInfo("game/Rating.dat").isSymLink());
    QCOMPARE(FolderEntries("game"), QStringList{"Rating.dat"});
    if (!followed) {
        QCOMPARE(error, "Cannot open file game/Rating.dat");
        // For a dangling link this also shows that the refused save did not create the target.
        QCOMPARE(FolderEntries(), entriesBefore);
        if (!dangling)
            QCOMPARE(ReadBytes("scores.dat"), before_);
        return;
    }
    QCOMPARE(error, QString());
    // A dangling link counts as a rating without lines, so the new line is the first.
    Lines expected = dangling ? Lines{} : ReadRatingLines(before_);
    expected.push_back(NewRatingLine);
    QCOMPARE(ReadRatingLines(ReadBytes("scores.dat")), expected);
}

// The tests run without a display; a core application is enough.
QTEST_GUILESS_MAIN(RatingFileFailureTest)
#include "RatingFileFailureTest.moc"
