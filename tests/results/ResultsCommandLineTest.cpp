// SPDX-License-Identifier: GPL-3.0-or-later
// plimtok-results' command line, run with no display at all: what is not an
// option of its own is refused with the usage text and status 2 before Qt
// looks for a platform, and --help answers without one.

#include "ScratchFolder.h"

#include <QProcess>
#include <QTest>

using namespace plimtok::test;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with no display: no X, no Wayland, no platform chosen.
Run runWithoutDisplay(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(PLIMTOK_RESULTS_BINARY, arguments);
    Run run;
    if (!process.waitForFinished(60'000))
        return run;
    // A crash (Qt's platform plugin aborting) is no exit status at all.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class ResultsCommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void argumentsAreJudgedBeforeADisplayIsNeeded_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("usageOnStandardError");
        QTest::addColumn<bool>("usageOnStandardOutput");
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << true << false;
        QTest::newRow("an unknown option after a file")
            << QStringList{"Rating.dat", "--bogus"} << 2 << true << false;
        QTest::newRow("an unknown option with --tsv")
            << QStringList{"--tsv", "--bogus"} << 2 << true << false;
        QTest::newRow("--tsv and --verify")
            << QStringList{"--tsv", "--verify"} << 2 << true << false;
        QTest::newRow("two files to print")
            << QStringList{"--tsv", "a.dat", "b.dat"} << 2 << true << false;
        QTest::newRow("--help") << QStringList{"--help"} << 0 << false << true;
        QTest::newRow("--help after an unknown option")
            << QStringList{"--bogus", "--help"} << 0 << false << true;
        // After "--" a name that looks like an option is a file, here a
        // missing one: the reader's error, not the usage text.
        QTest::newRow("a file named like an option")
            << QStringList{"--tsv", "--", "--bogus"} << 1 << false << false;
    }
    void argumentsAreJudgedBeforeADisplayIsNeeded() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, usageOnStandardError);
        QFETCH(bool, usageOnStandardOutput);
        ScratchFolder folder;
        const Run run = runWithoutDisplay(arguments);
        QVERIFY2(run.exitCode == exitCode,
                 qPrintable(QString("exit %1, standard error: %2").arg(run.exitCode).arg(run.err)));
        QCOMPARE(run.err.startsWith("Usage: plimtok-results"), usageOnStandardError);
        QCOMPARE(run.out.startsWith("Usage: plimtok-results"), usageOnStandardOutput);
    }

    // The usage text names every character --tsv writes as an escape.
    void theHelpNamesEveryEscapedCharacter() {
        const Run run = runWithoutDisplay({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char* named :
             {"tab", "line feed", "carriage return", "backslash", "\\t", "\\n", "\\r", "\\\\"})
            QVERIFY2(run.out.contains(QString::fromUtf8(named)), named);
    }
};

QTEST_GUILESS_MAIN(ResultsCommandLineTest)
#include "ResultsCommandLineTest.moc"
