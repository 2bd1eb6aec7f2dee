// SPDX-License-Identifier: GPL-3.0-or-later
// Files no reader may take, each put where a rating file or a replay is
// looked for, against every program that reads one: the results window's
// reader gives its sentence, --tsv exits 1, --verify exits 2, and a replay
// file of that kind is "не сходится" with its reason, in --verify as in the
// window's checks. None may wait, abort or read past its limit.

#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayFileName.h"
#include "ReplayFinder.h"
#include "ResultsFile.h"
#include "ScratchFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

enum class BadFile { Fifo, LinkToDevZero, Folder, OverTheLimit, ZeroByte, Unreadable, PlantedLink };

// The other user who plants a link, made for the test when it runs as root.
constexpr const char* Planter = "plimtok-planter";

const std::string GoodLine =
    "Имя:Вася Дата:15.12.2026 0:00:1 не прошел, не жулил! Счет:0 Сложность:1";

uid_t planterUid() {
    if (const passwd* user = ::getpwnam(Planter))
        return user->pw_uid;
    if (QProcess::execute("useradd", {"--system", "--no-create-home", "--shell",
                                      "/usr/sbin/nologin", Planter}) != 0)
        return 0;
    const passwd* user = ::getpwnam(Planter);
    return user ? user->pw_uid : 0;
}

// A link at `path` to `target`, made by the other user in a folder anyone may
// write to: the kind of link a reader must not follow.
bool plantLink(const std::string& target, const std::string& path) {
    const uid_t uid = planterUid();
    if (uid == 0)
        return false;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (::chmod(folder.c_str(), 0777) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool planted = ::setgid(65534) == 0 && ::setuid(uid) == 0 &&
                             ::symlink(target.c_str(), path.c_str()) == 0;
        ::_exit(planted ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Makes the bad file at `path`; `limit` is the reader's byte limit.
bool makeBadFile(BadFile kind, const std::string& path, long long limit,
                 const std::string& goodFile) {
    switch (kind) {
    case BadFile::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case BadFile::LinkToDevZero:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case BadFile::Folder:
        return ::mkdir(path.c_str(), 0700) == 0;
    case BadFile::OverTheLimit: {
        // Sparse: the size is claimed, no disk is spent.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const bool made = fd >= 0 && ::ftruncate(fd, limit + 1) == 0;
        if (fd >= 0)
            ::close(fd);
        return made;
    }
    case BadFile::ZeroByte:
        writeBytes(path, GoodLine + std::string(1, '\0') + "\n");
        return true;
    case BadFile::Unreadable:
        writeBytes(path, GoodLine + "\n");
        return ::chmod(path.c_str(), 0) == 0;
    case BadFile::PlantedLink:
        return plantLink(goodFile, path);
    }
    return false;
}

struct Run {
    int exitCode = -1; // -1: killed, crashed or still running after the wait
    QString out;
    QString err;
};

Run results(const QStringList& arguments, const QString& stateHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", stateHome);
    process.setProcessEnvironment(environment);
    process.start(PLIMTOK_RESULTS_BINARY, arguments);
    Run run;
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

Q_DECLARE_METATYPE(BadFile)
Q_DECLARE_METATYPE(LoadedResults::Problem)

class BadFilesTest : public QObject {
    Q_OBJECT

  private:
    static void rows() {
        QTest::addColumn<BadFile>("kind");
        QTest::addColumn<LoadedResults::Problem>("problem");
        using P = LoadedResults::Problem;
        QTest::newRow("a FIFO") << BadFile::Fifo << P::NotARatingDocument;
        QTest::newRow("a link to /dev/zero") << BadFile::LinkToDevZero << P::NotARatingDocument;
        QTest::newRow("a folder") << BadFile::Folder << P::NotARatingDocument;
        QTest::newRow("over the limit") << BadFile::OverTheLimit << P::OverLimits;
        QTest::newRow("plain text with a zero byte") << BadFile::ZeroByte << P::NotARatingDocument;
        QTest::newRow("unreadable") << BadFile::Unreadable << P::Unreadable;
        QTest::newRow("a link another user planted") << BadFile::PlantedLink << P::Unreadable;
    }

    // Why this user cannot make such a file, or nothing.
    static const char* cannotMake(BadFile kind) {
        if (kind == BadFile::Unreadable && ::geteuid() == 0)
            return "root reads a file whatever its mode";
        if (kind == BadFile::PlantedLink && ::geteuid() != 0)
            return "planting a link as another user needs root to make that user";
        return nullptr;
    }

  private slots:
    void aBadRatingFileIsRefusedByEveryReader_data() { rows(); }

    void aBadRatingFileIsRefusedByEveryReader() {
        QFETCH(BadFile, kind);
        QFETCH(LoadedResults::Problem, problem);
        if (const char* why = cannotMake(kind))
            QSKIP(why);
        ScratchFolder scratch;
        // The other user may pass through it to the folder where it plants.
        QVERIFY(::chmod(scratch.path().toLocal8Bit().constData(), 0711) == 0);
        const std::string good = scratch.filePath("Good.dat").toStdString();
        writeBytes(good, GoodLine + "\n");
        QVERIFY(::mkdir(scratch.filePath("game").toLocal8Bit().constData(), 0700) == 0);
        const QString file = scratch.filePath("game/Rating.dat");
        const RatingLimits limits;
        QVERIFY(makeBadFile(kind, file.toStdString(), limits.bytes, good));

        // The reader the window shows the file through.
        const LoadedResults loaded = loadResultsFile(file.toStdString(), limits);
        QCOMPARE(loaded.problem, problem);
        QVERIFY(!loaded.table);
        QVERIFY(!loaded.sentence(file, limits).isEmpty());

        const Run tsv = results({"--tsv", file}, scratch.path());
        QCOMPARE(tsv.exitCode, 1);
        QVERIFY(!tsv.err.isEmpty());
        QVERIFY(tsv.out.isEmpty());

        const Run verify = results({"--verify", file}, scratch.path());
        QCOMPARE(verify.exitCode, 2);
        QVERIFY2(verify.err.contains(file), qPrintable(verify.err));
        QVERIFY(verify.out.isEmpty());
    }

    void aBadReplayFileIsAMismatchWithItsReason_data() { rows(); }

    void aBadReplayFileIsAMismatchWithItsReason() {
        QFETCH(BadFile, kind);
        if (const char* why = cannotMake(kind))
            QSKIP(why);
        ScratchFolder scratch;
        QVERIFY(::chmod(scratch.path().toLocal8Bit().constData(), 0711) == 0);
        const std::string good = scratch.filePath("Good.dat").toStdString();
        writeBytes(good, GoodLine + "\n");
        const std::string replays = scratch.path().toStdString() + "/plimtok/replays";
        QVERIFY(::mkdir((scratch.path().toStdString() + "/plimtok").c_str(), 0711) == 0);
        QVERIFY(::mkdir(replays.c_str(), 0700) == 0);
        const std::string replay = replays + "/" + replayFileName(GoodLine);
        QVERIFY(makeBadFile(kind, replay, ReplayFile::MostFileBytes, good));

        ReplayFinder finder(replays);
        const ReplayCheck check = checkLine(finder, GoodLine);
        QCOMPARE(check.status, ReplayStatus::Mismatch);
        QVERIFY(!check.reason.empty());

        // The whole program: the line's status, and the exit status of a
        // file with a mismatch.
        const Run verify = results({"--verify", QString::fromStdString(good)}, scratch.path());
        QCOMPARE(verify.exitCode, 1);
        QVERIFY2(verify.out.startsWith(QStringLiteral("не сходится\t")), qPrintable(verify.out));
    }
};

QTEST_GUILESS_MAIN(BadFilesTest)
#include "BadFilesTest.moc"
