// A save killed with SIGKILL at a random moment, hundreds of times: a child
// process saves in a loop, the test kills it somewhere inside a save, and
// then the file must be exactly the old document or exactly the new one.

#include "RtfWriter.h"
#include "SaveRating.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";
const std::string NewLine =
    "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:400 Сложность:60";

std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The document after `saves` finished saves: the old lines, then the new
// line once per save. A save writes it byte for byte the same every time.
class Documents {
  public:
    explicit Documents(Lines old) : lines_(std::move(old)) {}
    const std::string& after(std::size_t saves) {
        while (documents_.size() <= saves) {
            Lines lines = lines_;
            lines.insert(lines.end(), documents_.size(), NewLine);
            documents_.push_back(WriteRtfDocument(lines));
        }
        return documents_[saves];
    }

  private:
    Lines lines_;
    std::vector<std::string> documents_;
};

// A child that saves for ever, writing 'b' to the pipe before each save and
// 'e' after it.
pid_t StartSavingChild(int markPipe) {
    const pid_t child = ::fork();
    if (child == 0) {
        Lines richEdit1;
        for (;;) {
            (void)!::write(markPipe, "b", 1);
            SaveRating(richEdit1, RatingFile, NewLine);
            (void)!::write(markPipe, "e", 1);
        }
    }
    return child;
}

} // namespace

class KilledSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void aKilledSaveLeavesTheOldOrTheNewDocumentWhole() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        struct Back {
            QString path;
            ~Back() { QDir::setCurrent(path); }
        } back{previous};

        Lines old;
        for (int i = 0; i < 3000; ++i)
            old.push_back("Имя:Игрок " + std::to_string(i) +
                          " Дата:01.01.2024 не прошел, не жулил! Счет:" + std::to_string(i) +
                          " Сложность:51");
        Documents documents(old);
        WriteBytes(RatingFile, documents.after(0));

        // How long one save takes here, so the kills spread over all of one.
        std::size_t saves = 0;
        Lines richEdit1;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 5; ++i, ++saves)
            SaveRating(richEdit1, RatingFile, NewLine);
        const auto saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 5000, 100);
        QCOMPARE(ReadBytes(RatingFile), documents.after(saves));

        std::mt19937 random(20240305);
        std::uniform_int_distribution<qint64> delay(0, saveMicroseconds * 3 / 2);
        constexpr int Kills = 200;
        int killedMidway = 0;
        int committedAsKilled = 0;
        int strayFiles = 0;
        for (int kill = 0; kill < Kills; ++kill) {
            int marks[2];
            QVERIFY(::pipe(marks) == 0);
            const pid_t child = StartSavingChild(marks[1]);
            QVERIFY(child > 0);
            ::close(marks[1]);
            char mark = 0;
            QVERIFY(::read(marks[0], &mark, 1) == 1 && mark == 'b');
            ::usleep(static_cast<useconds_t>(delay(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            QVERIFY(::waitpid(child, &status, 0) == child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            std::size_t begun = 1;
            std::size_t ended = 0;
            while (::read(marks[0], &mark, 1) == 1)
                (mark == 'b' ? begun : ended) += 1;
            ::close(marks[0]);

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
