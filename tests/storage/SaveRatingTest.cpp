// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveRating.h"
#include "Game.h"
#include "GameTexts.h"
#include "RatingDateTime.h"
#include "RatingLine.h"
#include "RatingText.h"
#include "RecordingHost.h"
#include "RtfWriter.h"
#include "ScratchFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

// Saves results with SaveRating() into a real file in a scratch folder and reads them back with
// the rating reader. The cases cover what the file may be beforehand: empty, plain text, missing,
// changed by another program, with permissions of its own, or a symbolic link. The last case lets
// a Game trigger the saves through a host, so the line is built from live game state. init() makes
// a new folder for each test, which lets all of them use the same file name.
const std::string RatingFile = "Rating.dat";

Lines fileLines() {
    // Goes through the reader, so tests compare lines and do not depend on the exact RTF bytes.
    return readRatingLines(readBytes(RatingFile));
}

bool isRichText(const std::string& bytes) {
    // Needed beside fileLines(), which reads plain text as well and so cannot tell whether a save
    // turned the file into RTF.
    return bytes.starts_with("{\\rtf1");
}

// Saves the result the way the window does, straight from the game state.
class SavingHost : public RecordingHost {
  public:
    // Set after construction, because the Game takes the host in its own constructor. It must be
    // set before anything can call saveRating(), which dereferences it unchecked.
    Game* game = nullptr;

    void saveRating() override {
        const GameState& state = game->state;
        // A fixed moment and locale in place of the clock and the system's settings, so the
        // expected lines can be written out in full.
        const std::string when =
            ratingDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), QLocale("ru_RU"));
        // The state holds the pass mark as text; the line wants a bool, so only an exact match
        // with the passed text counts as passed.
        SaveRating(RatingFile, formatRatingLine({state.PlayerName, when,
                                                 state.PassMark == texts::PassMarkPassed,
                                                 state.Score, state.Level}));
    }
};

} // namespace

class SaveRatingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void anEmptyFileBecomesADocumentOfOneParagraph();
    void aPlainTextFileOfTwoLinesGainsAThirdAsRichText();
    void savingTwiceAppendsTwoLines();
    void aMissingFileIsCreatedByTheFirstSave();
    void linesAnotherProgramWroteBetweenSavesSurvive();
    void aSaveKeepsTheFilesPermissions();
    void aSaveThroughASymbolicLinkReplacesItsTarget();
    void theFirstFinalVictoryIsSavedAsNotPassedAndLaterOnesAsPassed();

  private:
    std::unique_ptr<ScratchFolder> folder_;
};

void SaveRatingTest::init() {
    folder_ = std::make_unique<ScratchFolder>();
    QVERIFY(folder_->isValid());
}

void SaveRatingTest::cleanup() {
    // Destroys the old folder before the next init() makes its own; assignment alone would create
    // the new one first.
    folder_.reset();
}

void SaveRatingTest::anEmptyFileBecomesADocumentOfOneParagraph() {
    writeBytes(RatingFile, "");
    SaveRating(RatingFile, "Имя:Вася Дата:05.03.2024");

    QVERIFY(isRichText(readBytes(RatingFile)));
    // Exactly one line: the empty file must not leave an empty paragraph in front.
    QCOMPARE(fileLines(), Lines{"Имя:Вася Дата:05.03.2024"});
}

void SaveRatingTest::aPlainTextFileOfTwoLinesGainsAThirdAsRichText() {
    // "Имя:Петя" and "Имя:Оля" in Windows-1251.
    writeBytes(RatingFile, "\xC8\xEC\xFF:\xCF\xE5\xF2\xFF\r\n\xC8\xEC\xFF:\xCE\xEB\xFF\r\n");
    SaveRating(RatingFile, "Имя:Вася");

    QVERIFY(isRichText(readBytes(RatingFile)));
    // The old lines come back as UTF-8, so they were decoded from Windows-1251 and not copied byte
    // for byte.
    QCOMPARE(fileLines(), (Lines{"Имя:Петя", "Имя:Оля", "Имя:Вася"}));
}

void SaveRatingTest::savingTwiceAppendsTwoLines() {
    writeBytes(RatingFile, writeRtfDocument({"old"}));
    const QLocale russian("ru_RU");
    const std::string firstTime =
        ratingDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), russian);
    // One second later than the first, so the two lines differ and a repeated or swapped line
    // would show.
    const std::string secondTime =
        ratingDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 10)), russian);
    const std::string first = formatRatingLine({"Вася", firstTime, true, 400, 60});
    const std::string second = formatRatingLine({"Вася", secondTime, true, 400, 60});

    SaveRating(RatingFile, first);
    SaveRating(RatingFile, second);

    QCOMPARE(fileLines(), (Lines{"old", first, second}));
    QCOMPARE(QString::fromStdString(second),
             "Имя:Вася Дата:05.03.2024 07:08:10 Прошел! не жулил! Счет:400 Сложность:60");
}

void SaveRatingTest::aMissingFileIsCreatedByTheFirstSave() {
    SaveRating(RatingFile, "first");
    QCOMPARE(fileLines(), Lines{"first"});
}

void SaveRatingTest::linesAnotherProgramWroteBetweenSavesSurvive() {
    SaveRating(RatingFile, "ours 1");
    // Stands in for another program rewriting the file. A save that relied on what it wrote last
    // time, not on the file as it is now, would lose "theirs".
    writeBytes(RatingFile, writeRtfDocument({"ours 1", "theirs"}));
    SaveRating(RatingFile, "ours 2");
    QCOMPARE(fileLines(), (Lines{"ours 1", "theirs", "ours 2"}));
}

void SaveRatingTest::aSaveKeepsTheFilesPermissions() {
    writeBytes(RatingFile, "");
    // A mode unlike the usual 0644 of a new file, so a replacement created with default
    // permissions would be noticed.
    QVERIFY(::chmod(RatingFile.c_str(), 0640) == 0);
    SaveRating(RatingFile, "line");
    struct stat info {};
    QVERIFY(::stat(RatingFile.c_str(), &info) == 0);
    // The mask drops the file-type bits, which st_mode holds as well.
    QCOMPARE(info.st_mode & 07777, 0640u);
}

void SaveRatingTest::aSaveThroughASymbolicLinkReplacesItsTarget() {
    QVERIFY(QDir().mkdir("shared"));
    writeBytes("shared/Rating.dat", writeRtfDocument({"kept"}));
    QVERIFY(::symlink("shared/Rating.dat", RatingFile.c_str()) == 0);

    SaveRating(RatingFile, "new");

    // Renaming a new file over the link itself would leave a regular file here and the target
    // without the new line; both are checked.
    QVERIFY(QFileInfo(QString::fromStdString(RatingFile)).isSymLink());
    QCOMPARE(readRatingLines(readBytes("shared/Rating.dat")), (Lines{"kept", "new"}));
}

void SaveRatingTest::theFirstFinalVictoryIsSavedAsNotPassedAndLaterOnesAsPassed() {
    writeBytes(RatingFile, "");
    SavingHost host;
    Game game(host);
    host.game = &game;
    game.state.PlayerName = "Вася";
    game.state.Level = 60;
    game.state.Score = 300;
    game.state.GameOver = false;

    // Set by hand to put the game in a won position without playing. Stars and answer are set
    // again before the second call, so it does not depend on what the first left behind.
    game.state.StarsLeft = 0;
    host.okCancelAnswers = {true};
    game.CheckVictory();
    game.state.StarsLeft = 0;
    host.okCancelAnswers = {true};
    game.CheckVictory();

    // The first line holds the state at the first win: 300 points, level 60, not passed. By the
    // second save the score has risen by 60 to 360, the level by one to 61, and the mark has
    // changed to passed.
    QCOMPARE(fileLines(),
             (Lines{"Имя:Вася Дата:05.03.2024 07:08:09 не прошел, не жулил! Счет:300 Сложность:60",
                    "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:360 Сложность:61"}));
}

QTEST_GUILESS_MAIN(SaveRatingTest)
#include "SaveRatingTest.moc"
