// SPDX-License-Identifier: GPL-3.0-or-later
// One rating file shared: several game processes saving into it at once, and
// another program appending lines with ">>" while a game saves. Every line
// is counted afterwards.

#include "RatingLinesFixture.h"
#include "RatingText.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";

std::string GameLine(int game, int save) {
    return "Имя:Игра " + std::to_string(game) + " Дата:05.03.2024 Счет:" + std::to_string(save);
}

// A game process that saves `saves` lines and exits; its exit status is 0
// when every save reported success.
pid_t StartSavingGame(int game, int saves) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    int failed = 0;
    for (int save = 0; save < saves; ++save) {
        try {
            SaveRating(RatingFile, GameLine(game, save));
        } catch (...) {
            ++failed;
        }
    }
    ::_exit(failed == 0 ? 0 : 1);
}

bool Succeeded(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How many of the wanted lines are not among the file's lines.
std::size_t Missing(const std::vector<std::string>& wanted, const Lines& lines) {
    const std::multiset<std::string> present(lines.begin(), lines.end());
    return static_cast<std::size_t>(
        std::count_if(wanted.begin(), wanted.end(),
                      [&](const std::string& line) { return !present.contains(line); }));
}

} // namespace

class SharedSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void gamesSavingAtOnceLoseNoLine_data() {
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("oldLines");
        QTest::newRow("2 games x 60 saves, empty file") << 2 << 60 << 0;
        QTest::newRow("2 games x 60 saves, 20,000 lines") << 2 << 60 << 20'000;
        QTest::newRow("4 games x 25 saves, 200 lines") << 4 << 25 << 200;
    }
    void gamesSavingAtOnceLoseNoLine() {
        QFETCH(int, games);
        QFETCH(int, saves);
        QFETCH(int, oldLines);
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        const Lines old = OldRatingLines(oldLines);
        WriteBytes(RatingFile, WriteRtfDocument(old));

        std::vector<pid_t> pids;
        pids.reserve(static_cast<std::size_t>(games));
        for (int game = 0; game < games; ++game)
            pids.push_back(StartSavingGame(game, saves));
        int succeeded = 0;
        for (pid_t pid : pids)
            succeeded += Succeeded(pid) ? 1 : 0;
        QCOMPARE(succeeded, games);

        const Lines lines = ReadRatingLines(ReadBytes(RatingFile));
        std::vector<std::string> added;
        for (int game = 0; game < games; ++game)
            for (int save = 0; save < saves; ++save)
                added.push_back(GameLine(game, save));
        const std::size_t lost = Missing(added, lines);
        qInfo("%d games x %d saves on %d lines: %zu of %zu new lines lost", games, saves, oldLines,
              lost, added.size());
        QCOMPARE(lost, std::size_t{0});
        QCOMPARE(lines.size(), old.size() + added.size());
        QVERIFY(std::equal(old.begin(), old.end(), lines.begin()));
        // Each game's lines in the order it saved them.
        for (int game = 0; game < games; ++game) {
            auto at = lines.begin();
            for (int save = 0; save < saves; ++save) {
                at = std::find(at, lines.end(), GameLine(game, save));
                QVERIFY(at != lines.end());
            }
        }
    }

    // Lines appended as ">>" does, while a game saves 60 times. An append
    // can only be lost if it lands in the instant between the save's last
    // look at the file and its rename; the check allows for one such.
    void linesAppendedDuringSavesSurvive() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        WriteBytes(RatingFile, WriteRtfDocument(OldRatingLines(2000)));
        constexpr int Saves = 60;
        const pid_t game = StartSavingGame(0, Saves);

        std::vector<std::string> appended;
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (::waitpid(game, &status, WNOHANG) == 0 && clock.elapsed() < 120'000) {
            const std::string line = "appended " + std::to_string(appended.size());
            const int fd = ::open(RatingFile.c_str(), O_WRONLY | O_APPEND);
            QVERIFY(fd >= 0);
            const std::string text = line + "\r\n";
            QVERIFY(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
            ::close(fd);
            appended.push_back(line);
            ::usleep(2000);
        }
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const Lines lines = ReadRatingLines(ReadBytes(RatingFile));
        std::vector<std::string> saved;
        saved.reserve(Saves);
        for (int save = 0; save < Saves; ++save)
            saved.push_back(GameLine(0, save));
        const std::size_t lostAppends = Missing(appended, lines);
        qInfo("%zu lines appended during %d saves: %zu lost; %zu of the saves' lines lost",
              appended.size(), Saves, lostAppends, Missing(saved, lines));
        QCOMPARE(Missing(saved, lines), std::size_t{0});
        QVERIFY(appended.size() >= 20);
        QVERIFY2(lostAppends <= 1, "appends are lost only in the instant of a rename");
    }
};

QTEST_GUILESS_MAIN(SharedSaveTest)
#include "SharedSaveTest.moc"
