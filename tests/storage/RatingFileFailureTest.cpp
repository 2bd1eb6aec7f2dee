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
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";

// The message of the PlatformError a save raises, or "" when it succeeds.
QString SaveError(const std::string& fileName = RatingFile, const RatingLimits& limits = {}) {
    try {
        SaveRating(fileName, NewRatingLine, limits);
    } catch (const PlatformError& error) {
        return error.what();
    }
    return {};
}

QStringList FolderEntries() {
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Runs a save in a child process set up by `prepare`, and returns its error.
template <typename Prepare> QString SaveErrorInChild(Prepare prepare) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        prepare();
        const std::string error = SaveError().toStdString();
        (void)!::write(pipeEnds[1], error.data(), error.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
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
    void aSaveKilledAtAnyMomentLeavesAWholeDocument();

  private:
    void expectRefusal(const QString& message);

    std::unique_ptr<ScratchFolder> folder_;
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
    QCOMPARE(SaveError(), message);
    ::chmod(RatingFile.c_str(), 0644);
    QCOMPARE(ReadBytes(RatingFile), before_);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

void RatingFileFailureTest::anUnreadableFileIsNeitherReadNorOverwritten() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process reads any file whatever its permissions");
    QVERIFY(::chmod(RatingFile.c_str(), 0200) == 0);
    expectRefusal("Cannot open file Rating.dat");
}

void RatingFileFailureTest::aReadOnlyFileKeepsItsLines() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process writes any file whatever its permissions");
    QVERIFY(::chmod(RatingFile.c_str(), 0444) == 0);
    expectRefusal("Cannot create file Rating.dat");
}

void RatingFileFailureTest::aReadOnlyFolderKeepsTheFile() {
    FileAccessChecks checks;
    if (!checks.enforced())
        QSKIP("this process writes into any folder whatever its permissions");
    QVERIFY(::chmod(".", 0555) == 0);
    QCOMPARE(SaveError(), "Cannot create file Rating.dat");
    QVERIFY(::chmod(".", 0755) == 0);
    QCOMPARE(ReadBytes(RatingFile), before_);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

void RatingFileFailureTest::aDirectoryNamedRatingDatIsNoFile() {
    QVERIFY(QFile::remove(QString::fromStdString(RatingFile)));
    QVERIFY(QDir().mkdir("Rating.dat"));
    QCOMPARE(SaveError(), "Cannot open file Rating.dat");
    QVERIFY(QFileInfo("Rating.dat").isDir());
    QVERIFY(QDir("Rating.dat").isEmpty());
}

void RatingFileFailureTest::theErrorNamesTheFileAsItWasGiven() {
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
    QVERIFY(::ftruncate(fd, RatingLimits{}.bytes + 1) == 0);
    ::close(fd);
    QCOMPARE(SaveError(), "Failed to Load Stream");
    QCOMPARE(QFileInfo("Rating.dat").size(), RatingLimits{}.bytes + 1);
}

void RatingFileFailureTest::aSaveRunningOutOfDiskKeepsTheOldFile() {
    // A file-size limit makes writes fail the way a full disk does.
    // Room for the old document, not for the new one.
    const auto room = static_cast<rlim_t>(before_.size());
    const QString error = SaveErrorInChild([room] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(error, "Failed to Save Stream");
    QCOMPARE(ReadBytes(RatingFile), before_);
    QCOMPARE(FolderEntries(), QStringList{"Rating.dat"});
}

// A child saves in a loop and is killed at random moments. Every time, the
// file holds the old lines and one whole new line per finished save, never
// a part of a document.
void RatingFileFailureTest::aSaveKilledAtAnyMomentLeavesAWholeDocument() {
    const Lines old = OldRatingLines(3000);
    WriteBytes(RatingFile, WriteRtfDocument(old));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicroseconds(200, 20000);

    int savesCaughtMidway = 0;
    std::size_t newLines = 0;
    for (int kill = 0; kill < 25; ++kill) {
        SavingChild child([] { SaveRating(RatingFile, NewRatingLine); });
        std::size_t begun = 0;
        std::size_t ended = 0;
        char marks[256];
        const auto countMarks = [&](ssize_t got) {
            begun += static_cast<std::size_t>(std::count(marks, marks + got, 'b'));
            ended += static_cast<std::size_t>(std::count(marks, marks + got, 'e'));
        };
        // Every other time, let at least one save finish first.
        while (kill % 2 == 1 && ended == 0) {
            const ssize_t got = ::read(child.marks(), marks, 1);
            QVERIFY(got == 1);
            countMarks(got);
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        child.kill();
        for (ssize_t got; (got = ::read(child.marks(), marks, sizeof marks)) > 0;)
            countMarks(got);
        if (begun > ended)
            ++savesCaughtMidway;

        const std::string bytes = ReadBytes(RatingFile);
        QVERIFY2(bytes.ends_with("\\par\r\n}\r\n"), "the document is whole");
        const Lines lines = ReadRatingLines(bytes);
        QVERIFY(lines.size() >= old.size() + newLines);
        const std::size_t added = lines.size() - old.size() - newLines;
        // Done saves are in; the one killed is either all in or not at all.
        QVERIFY(added == ended || added == begun);
        QVERIFY(std::equal(old.begin(), old.end(), lines.begin()));
        QVERIFY(std::all_of(lines.begin() + static_cast<long>(old.size()), lines.end(),
                            [](const std::string& line) { return line == NewRatingLine; }));
        newLines += added;
    }
    QVERIFY2(savesCaughtMidway > 0, "no kill landed inside a save");
    QVERIFY(newLines > 0);
    qInfo("%d of 25 kills landed inside a save; %zu lines were added", savesCaughtMidway, newLines);
}

QTEST_GUILESS_MAIN(RatingFileFailureTest)
#include "RatingFileFailureTest.moc"
