// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed with SIGKILL at a random moment, hundreds of times: a child
// process saves in a loop, the test kills it somewhere inside a save, and
// then the file must be exactly the old document or exactly the new one.

#include "RatingLinesFixture.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "SavingChild.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <random>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";

// The document after `saves` finished saves: the old lines, then the new
// line once per save. A save writes it byte for byte the same every time.
class Documents {
  public:
    explicit Documents(Lines old) : lines_(std::move(old)) {}
    const std::string& after(std::size_t saves) {
        while (documents_.size() <= saves) {
            Lines lines = lines_;
            lines.insert(lines.end(), documents_.size(), NewRatingLine);
            documents_.push_back(WriteRtfDocument(lines));
        }
        return documents_[saves];
    }

  private:
    Lines lines_;
    std::vector<std::string> documents_;
};

} // namespace

class KilledSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void aKilledSaveLeavesTheOldOrTheNewDocumentWhole() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        Documents documents(OldRatingLines(3000));
        WriteBytes(RatingFile, documents.after(0));

        // How long one save takes here, so the kills spread over all of one.
        std::size_t saves = 0;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 5; ++i, ++saves)
            SaveRating(RatingFile, NewRatingLine);
        const auto saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 5000, 100);
        QCOMPARE(ReadBytes(RatingFile), documents.after(saves));

        std::mt19937 random(20240305);
        std::uniform_int_distribution<qint64> delay(0, saveMicroseconds * 3 / 2);
        constexpr int Kills = 200;
        int killedMidway = 0;
        int committedAsKilled = 0;
        int strayFiles = 0;
        for (int kill = 0; kill < Kills; ++kill) {
            SavingChild child([] { SaveRating(RatingFile, NewRatingLine); });
            char mark = 0;
            QVERIFY(::read(child.marks(), &mark, 1) == 1 && mark == 'b');
            std::size_t begun = 1;
            std::size_t ended = 0;
            // Every other time, a kill after a save of this child finished,
            // so the next one starts from a file it wrote itself.
            while (kill % 2 == 1 && ended == 0) {
                QVERIFY(::read(child.marks(), &mark, 1) == 1);
                (mark == 'b' ? begun : ended) += 1;
            }
            ::usleep(static_cast<useconds_t>(delay(random)));
            const int status = child.kill();
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            while (::read(child.marks(), &mark, 1) == 1)
                (mark == 'b' ? begun : ended) += 1;

            // Finished saves are in; the one cut off is all in or not at all.
            const std::string bytes = ReadBytes(RatingFile);
            const bool cutOff = begun > ended;
            if (bytes == documents.after(saves + ended)) {
                saves += ended;
            } else {
                QVERIFY2(cutOff && bytes == documents.after(saves + begun),
                         qPrintable(QString("kill %1: a document of %2 bytes that is neither the "
                                            "old nor the new one")
                                        .arg(kill)
                                        .arg(bytes.size())));
                saves += begun;
                ++committedAsKilled;
            }
            killedMidway += cutOff ? 1 : 0;

            // A save killed before its rename leaves its unfinished copy
            // beside the file; it never stands in for the file.
            for (const QString& name : QDir().entryList(QDir::Files | QDir::Hidden)) {
                if (name != "Rating.dat") {
                    QVERIFY2(name.startsWith("Rating.dat."), qPrintable(name));
                    QVERIFY(QFile::remove(name));
                    ++strayFiles;
                }
            }
        }
        QVERIFY2(killedMidway > Kills / 2, "most kills land inside a save");
        qInfo("%d kills, %d inside a save (%d of those after the rename); a save took %lld us; "
              "%zu lines added, none lost; %d unfinished copies left beside the file",
              Kills, killedMidway, committedAsKilled, saveMicroseconds, saves, strayFiles);
    }
};

QTEST_GUILESS_MAIN(KilledSaveTest)
#include "KilledSaveTest.moc"
