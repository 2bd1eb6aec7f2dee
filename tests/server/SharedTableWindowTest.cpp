// SPDX-License-Identifier: GPL-3.0-or-later
// The results window and plimtok-results --send against the real
// plimtok-server on 127.0.0.1 (SQLite, or the scratch PostgreSQL under
// PLIMTOK_TEST_STORE): a checked result sent, shown in "Общий рейтинг"
// highlighted as the player's own, watched and withdrawn; an edited result
// kept back and a forged one refused; a key file others can read refused;
// the server stopped.

#include "HttpClient.h"
#include "ReplayFile.h"
#include "ReplayFileName.h"
#include "ReplayWatchWindow.h"
#include "ResultsTableModel.h"
#include "ResultsViewModel.h"
#include "ResultsWindow.h"
#include "SavedGame.h"
#include "ServerAnswer.h"
#include "ServerProcess.h"
#include "SharedResultsModel.h"
#include "SharedServer.h"
#include "SharedTableAccess.h"
#include "SharedTableView.h"
#include "SigningKey.h"
#include "TestDatabase.h"
#include "TestPlayer.h"
#include "WindowTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

constexpr int AnswerWaitMs = 30'000;

const std::vector<int> Keys{40, 39, 40, 32, 39, 38, 39, 40, 38, 38, 32, 40};

QByteArray qbytes(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

std::string edited(std::string line, const std::string& from, const std::string& to) {
    const std::size_t at = line.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no " + from + " in " + line);
    return line.replace(at, from.size(), to);
}

// The game's save of a short game, its replay where the game keeps
// replays, and a rating file of the lines given.
QString ratingFileOf(const QString& folder, const std::vector<std::string>& lines) {
    QByteArray text;
    for (const std::string& line : lines)
        text += qbytes(line) + '\n';
    const QString file = folder + QStringLiteral("/game/Rating.dat");
    writeFile(file, text);
    return file;
}

void keepReplay(const SavedGame& saved) {
    const QString replays = qEnvironmentVariable("XDG_STATE_HOME") + "/plimtok/replays";
    writeFile(replays + '/' + QString::fromStdString(replayFileName(saved.line)), saved.bytes());
}

// A box's answer: the button of a message box.
ModalAnswerer::Answer pressBoxButton(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "a message box");
        box->button(button)->click();
    };
}

ModalAnswerer::Answer typeServerAddress(const QString& address) {
    return [address](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY2(dialog, "the server's address dialog");
        dialog->setTextValue(address);
        dialog->accept();
    };
}

int filePermissions(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 0777);
}

} // namespace

class SharedTableWindowTest : public WindowTest {
    Q_OBJECT

    QTemporaryDir scratch_;
    std::unique_ptr<ServerProcess> server_;
    QString address_;
    int folders_ = 0;

    // A folder of the test's own for one player's settings and key.
    QString freshFolder() {
        const QString folder = scratch_.filePath(QStringLiteral("player-%1").arg(++folders_));
        QDir().mkpath(folder);
        return folder;
    }

    struct Player {
        QString folder;
        std::unique_ptr<SharedTableAccess> access;
        QString keyFile() const { return folder + "/config/plimtok/player-key"; }
    };
    // `named`: the settings already name the test's server.
    Player player(bool named) {
        Player p;
        p.folder = freshFolder();
        SharedServerSettings settings(p.folder + "/config/plimtok/plimtok-results.conf");
        if (named)
            settings.setServerAddress(address_);
        p.access = std::make_unique<SharedTableAccess>(settings, p.keyFile());
        return p;
    }

    static void waitChecked(ResultsWindow& window) {
        QSignalSpy checked(&window, &ResultsWindow::replaysChecked);
        QVERIFY(checked.wait(AnswerWaitMs));
    }

    static QString sendAndWait(ResultsWindow& window, int row) {
        QSignalSpy answered(&window, &ResultsWindow::sendAnswered);
        window.sendRow(row);
        if (answered.isEmpty() && !answered.wait(AnswerWaitMs))
            return QStringLiteral("(no answer)");
        return window.message()->text();
    }

    static void waitForPage(SharedTableView& shared) {
        QSignalSpy answered(&shared, &SharedTableView::answered);
        QVERIFY(answered.wait(AnswerWaitMs));
    }

    // How many results the server lists now, by the client's own request;
    // -1 for no answer.
    int listedOnServer() const {
        SharedServer server{QUrl(address_)};
        int listed = -1;
        bool done = false;
        server.fetchPage("score", {}, 1, [&](const ServerAnswer& answer) {
            if (answer.ok())
                listed = static_cast<int>(answer.json.value("results").toArray().size());
            done = true;
        });
        for (QElapsedTimer waited;
             !done && (!waited.isValid() || waited.elapsed() < AnswerWaitMs);) {
            if (!waited.isValid())
                waited.start();
            QTest::qWait(10);
        }
        return listed;
    }

  private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        ServerProcess::openToServer(scratch_.path());
        qputenv("XDG_STATE_HOME", QFile::encodeName(scratch_.filePath("state")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch_.filePath("cache")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch_.filePath("config-unused")));
        server_ = std::make_unique<ServerProcess>(
            TestDatabase::freshUrl(scratch_.path(), "sharedtablewindow"),
            QStringList{"--uploads-per-minute", "1000"});
        QVERIFY2(server_->port() != 0, qPrintable(server_->errors()));
        address_ = QStringLiteral("http://127.0.0.1:%1").arg(server_->port());
    }

    void aCheckedResultIsSentShownAsThePlayersOwnWatchedAndWithdrawn() {
        const SavedGame saved = playShortGame("Первый", Keys);
        keepReplay(saved);
        Player me = player(false);
        ResultsWindow window(ratingFileOf(me.folder, {saved.line}), {},
                             ResultsWindow::FirstBlockLines, nullptr, me.access.get());
        window.show();
        waitChecked(window);

        window.table()->setCurrentIndex(window.shownResults().index(0, 0));
        QVERIFY(window.sendButton()->isEnabled());
        // The first send asks for the server; declined, nothing is sent,
        // kept or made.
        answerer.then(ModalAnswerer::cancel());
        window.sendButton()->click();
        QVERIFY(answerer.scriptDone());
        QVERIFY(!window.sendProgress()->isVisible());
        QVERIFY(me.access->settings().serverAddress().isEmpty());
        QVERIFY(!QFile::exists(me.keyFile()));
        QCOMPARE(listedOnServer(), 0);

        answerer.then(typeServerAddress(address_));
        QSignalSpy answered(&window, &ResultsWindow::sendAnswered);
        window.sendButton()->click();
        QVERIFY(window.sendProgress()->isVisible());
        QVERIFY(answered.wait(AnswerWaitMs));
        QVERIFY2(window.message()->text().startsWith("Результат принят: место 1"),
                 qPrintable(window.message()->text()));
        QVERIFY(!window.sendProgress()->isVisible());
        QCOMPARE(me.access->settings().serverAddress(), address_);

        // The key was made for the player alone.
        QCOMPARE(filePermissions(me.keyFile()), 0600);
        QCOMPARE(filePermissions(QFileInfo(me.keyFile()).absolutePath()), 0700);

        // Sent again: the server has it already, and says so.
        QVERIFY2(
            sendAndWait(window, 0).startsWith("Этот результат уже есть в общем рейтинге: место 1"),
            qPrintable(window.message()->text()));

        SharedTableView& shared = *window.sharedTable();
        window.tabs()->setCurrentWidget(&shared);
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 1, AnswerWaitMs);
        SharedResultsModel& rows = shared.results();
        QCOMPARE(rows.resultAt(0).name, QStringLiteral("Первый"));
        QVERIFY(rows.isOwn(0));
        QVERIFY(rows.index(0, 0).data(Qt::BackgroundRole).isValid());
        const auto status = static_cast<int>(SharedResultsModel::Column::Status);
        QCOMPARE(rows.index(0, status).data().toString(), QStringLiteral("проверен сервером"));
        QVERIFY(shared.refreshTimer()->isActive());
        QCOMPARE(shared.refreshTimer()->interval(), 60'000);

        // A double click downloads the replay into the cache and plays it.
        QSignalSpy opened(&shared, &SharedTableView::watchOpened);
        shared.watchRow(0);
        QVERIFY(opened.wait(AnswerWaitMs));
        auto* watch = shared.findChild<ReplayWatchWindow*>();
        QVERIFY(watch && watch->isVisible());
        QDir cache(sharedReplayCacheFolder());
        const QStringList cached = cache.entryList({"*.plimtok-replay"}, QDir::Files);
        QCOMPARE(cached.size(), 1);
        QFile file(cache.filePath(cached.front()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved.bytes());
        watch->close();

        // Withdrawn after a confirmation: gone from the server's table.
        answerer.then(pressBoxButton(QMessageBox::Yes));
        QSignalSpy withdrawn(&shared, &SharedTableView::withdrawn);
        shared.withdrawRow(0);
        QVERIFY(withdrawn.wait(AnswerWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 0, AnswerWaitMs);
        QCOMPARE(listedOnServer(), 0);
        QCOMPARE(window.shownResults().rowCount(), 1);
    }

    void declinedConfirmationKeepsTheResult() {
        const SavedGame saved = playShortGame("Второй", Keys);
        keepReplay(saved);
        Player me = player(true);
        ResultsWindow window(ratingFileOf(me.folder, {saved.line}), {},
                             ResultsWindow::FirstBlockLines, nullptr, me.access.get());
        window.show();
        waitChecked(window);
        // "Отмена" while the send runs ends the wait at once; the server may
        // have had the replay already, and a second send never makes a
        // second row of it.
        QSignalSpy answered(&window, &ResultsWindow::sendAnswered);
        window.sendRow(0);
        QVERIFY(window.sendProgress()->isVisible());
        window.cancelSendButton()->click();
        QVERIFY(!answered.isEmpty() || answered.wait(AnswerWaitMs));
        QVERIFY2(window.message()->text().startsWith("Отменено."),
                 qPrintable(window.message()->text()));
        QVERIFY(!window.sendProgress()->isVisible());

        const QString resent = sendAndWait(window, 0);
        QVERIFY2(resent.startsWith("Результат принят") ||
                     resent.startsWith("Этот результат уже есть в общем рейтинге"),
                 qPrintable(resent));
        QCOMPARE(listedOnServer(), 1);
        SharedTableView& shared = *window.sharedTable();
        window.tabs()->setCurrentWidget(&shared);
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 1, AnswerWaitMs);

        answerer.then(pressBoxButton(QMessageBox::No));
        shared.withdrawRow(0);
        QVERIFY(answerer.scriptDone());
        QCOMPARE(listedOnServer(), 1);

        // Another player's window shows it, but not as theirs, and offers
        // no withdrawal of it.
        Player other = player(true);
        other.access->key(); // the other player has sent before
        SharedTableView theirs(*other.access, {});
        theirs.show();
        QTRY_COMPARE_WITH_TIMEOUT(theirs.results().rowCount(), 1, AnswerWaitMs);
        QVERIFY(!theirs.results().isOwn(0));
        QVERIFY(!theirs.results().index(0, 0).data(Qt::BackgroundRole).isValid());
        theirs.withdrawRow(0); // no box: not theirs
        QCOMPARE(listedOnServer(), 1);

        // The player takes it back, so the tests after start empty.
        answerer.then(pressBoxButton(QMessageBox::Yes));
        QSignalSpy withdrawn(&shared, &SharedTableView::withdrawn);
        shared.withdrawRow(0);
        QVERIFY(withdrawn.wait(AnswerWaitMs));
    }

    void anEditedResultIsKeptBackAndAForgedReplayRefused() {
        const SavedGame saved = playShortGame("Третий", Keys);
        keepReplay(saved);
        const std::string score = "Счет:" + std::to_string(saved.stateAtSave.Score);
        const std::string higher = "Счет:" + std::to_string(saved.stateAtSave.Score + 500);
        Player me = player(true);
        ResultsWindow window(ratingFileOf(me.folder, {edited(saved.line, score, higher)}), {},
                             ResultsWindow::FirstBlockLines, nullptr, me.access.get());
        window.show();
        waitChecked(window);
        window.table()->setCurrentIndex(window.shownResults().index(0, 0));
        QVERIFY(!window.sendButton()->isEnabled());
        const QString keptBack = sendAndWait(window, 0);
        QVERIFY2(keptBack.startsWith("Отправить можно только результат со статусом «проверен»."),
                 qPrintable(keptBack));
        QVERIFY(!QFile::exists(me.keyFile()));

        // The same edit made in the replay itself: the server plays it and
        // refuses it with its reason.
        ReplayFile forged = saved.replay;
        forged.line = edited(forged.line, score, higher);
        SharedServer server{QUrl(address_)};
        ServerAnswer answer;
        bool done = false;
        server.sendReplay(qbytes(encodeReplay(forged)), SigningKey::fromNumber(35),
                          [&](const ServerAnswer& received) {
                              answer = received;
                              done = true;
                          });
        QTRY_VERIFY_WITH_TIMEOUT(done, AnswerWaitMs);
        QCOMPARE(answer.kind, ServerAnswer::Kind::Refused);
        QVERIFY2(answer.sentence.contains("не сходится"), qPrintable(answer.sentence));
        QCOMPARE(listedOnServer(), 0);
    }

    void aKeyFileOthersCanReachIsRefused_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("readable by all") << 0644;
        QTest::newRow("readable by the group") << 0640;
        QTest::newRow("writable by the group") << 0620;
    }

    void aKeyFileOthersCanReachIsRefused() {
        QFETCH(int, mode);
        const SavedGame saved = playShortGame("Четвёртый", Keys);
        keepReplay(saved);
        Player me = player(true);
        QDir().mkpath(QFileInfo(me.keyFile()).absolutePath());
        const QByteArray seed = qbytes(SigningKey::fromNumber(7).seed()).toBase64() + '\n';
        writeFile(me.keyFile(), seed);
        QCOMPARE(::chmod(QFile::encodeName(me.keyFile()).constData(), static_cast<mode_t>(mode)),
                 0);

        ResultsWindow window(ratingFileOf(me.folder, {saved.line}), {},
                             ResultsWindow::FirstBlockLines, nullptr, me.access.get());
        window.show();
        waitChecked(window);
        const QString sentence = sendAndWait(window, 0);
        QVERIFY2(sentence.contains("могут читать другие пользователи"), qPrintable(sentence));
        QCOMPARE(listedOnServer(), 0);
        // The key is refused, never replaced or mended behind the player's back.
        QFile key(me.keyFile());
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), seed);
        QCOMPARE(filePermissions(me.keyFile()), mode);
    }

    void sendCommandSendsEachCheckedResultOnce() {
        const SavedGame first = playShortGame("Пятый", Keys);
        const SavedGame second = playShortGame("Шестой", {39, 40, 32});
        keepReplay(first);
        keepReplay(second);
        const std::string withoutReplay =
            "Имя:Вася Дата:01.01.2020 0:00:00 не прошел, не жулил! Счет:0 Сложность:1";
        const QString folder = freshFolder();
        const QString file = ratingFileOf(folder, {first.line, withoutReplay, second.line});

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", folder + "/config");
        const auto run = [&](const QStringList& arguments, QStringList& lines) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(ResultsWindowBinary, arguments);
            if (!process.waitForFinished(AnswerWaitMs))
                return -1;
            lines =
                QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            return process.exitCode();
        };

        QStringList lines;
        // No server named anywhere: nothing is sent.
        QCOMPARE(run({"--send", file}, lines), 2);
        QVERIFY(lines.isEmpty());

        QCOMPARE(run({"--send", "--server", address_, file}, lines), 0);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("Результат принят: место") &&
                     lines[0].endsWith('\t' + QString::fromStdString(first.line)),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], "не отправлен (нет записи)\t" + QString::fromStdString(withoutReplay));
        QVERIFY2(lines[2].startsWith("Результат принят: место"), qPrintable(lines[2]));
        QCOMPARE(listedOnServer(), 2);

        // Run again: what the server accepted is not sent a second time.
        QCOMPARE(run({"--server=" + address_, "--send", file}, lines), 0);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("уже отправлен\t"), qPrintable(lines[0]));
        QVERIFY2(lines[2].startsWith("уже отправлен\t"), qPrintable(lines[2]));

        // Another player's config: their key, so the names are taken.
        environment.insert("XDG_CONFIG_HOME", folder + "/other-config");
        QCOMPARE(run({"--send", "--server", address_, file}, lines), 1);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("Имя занято другим игроком.\t"), qPrintable(lines[0]));

        QCOMPARE(run({"--send", "--server", "ftp://127.0.0.1/", file}, lines), 2);
    }

    void theSharedTableIsReadAPageAtATimeAsItScrolls() {
        // 55 results of 55 players, and a second result of one of them.
        QVERIFY(listedOnServer() >= 0);
        const int before = listedOnServer();
        for (int i = 1; i <= 55; ++i) {
            const SavedGame saved =
                playShortGame(QString("Игрок%1").arg(i, 2, 10, QChar('0')).toStdString(), Keys);
            const TestPlayer player(100 + i);
            QCOMPARE(httpRequest(server_->port(), "POST", "/api/replays",
                                 player.headersFor(saved.bytes()), saved.bytes())
                         .status,
                     201);
        }
        const SavedGame again = playShortGame("Игрок07", {39, 39, 32});
        QCOMPARE(httpRequest(server_->port(), "POST", "/api/replays",
                             TestPlayer(107).headersFor(again.bytes()), again.bytes())
                     .status,
                 201);
        const int all = before + 56;

        Player me = player(true);
        SharedTableView shared(*me.access, {});
        shared.resize(600, 400);
        shared.show();
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 50, AnswerWaitMs);
        // Scrolled to the end, the view asks for the next page, and the last.
        for (int page = 2; page <= (all + 49) / 50; ++page) {
            shared.table()->scrollToBottom();
            QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), std::min(all, 50 * page),
                                      AnswerWaitMs);
        }
        QVERIFY(!shared.results().canFetchMore({}));

        // The search goes to the server, in any case.
        shared.search()->setText("игрок07");
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 2, AnswerWaitMs);
        shared.bestOnly()->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 1, AnswerWaitMs);
        QCOMPARE(shared.results().resultAt(0).name, QStringLiteral("Игрок07"));

        // Sorted by the date header: the newest first, the second result of
        // the player that sent last.
        shared.bestOnly()->setChecked(false);
        shared.search()->setText("Игрок");
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 50, AnswerWaitMs);
        const int date = static_cast<int>(SharedResultsModel::Column::Date);
        QSignalSpy answered(&shared.results(), &SharedResultsModel::pageAnswered);
        shared.table()->horizontalHeader()->sectionClicked(date);
        QVERIFY(answered.wait(AnswerWaitMs));
        QCOMPARE(shared.results().sortColumn(), SharedResultsModel::Column::Date);
        QCOMPARE(shared.results().resultAt(0).name, QStringLiteral("Игрок07"));
        for (int row = 1; row < shared.results().rowCount(); ++row)
            QVERIFY(shared.results().resultAt(row - 1).id > shared.results().resultAt(row).id);
    }

    // Last: it stops the server.
    void theServerStoppedGivesOneSentenceAndLeavesTheLocalTable() {
        const SavedGame saved = playShortGame("Седьмой", Keys);
        keepReplay(saved);
        Player me = player(true);
        const QString file = ratingFileOf(me.folder, {saved.line});
        ResultsWindow window(file, {}, ResultsWindow::FirstBlockLines, nullptr, me.access.get());
        window.show();
        waitChecked(window);
        SharedTableView& shared = *window.sharedTable();
        window.tabs()->setCurrentWidget(&shared);
        waitForPage(shared);
        QVERIFY(shared.refreshTimer()->isActive());
        // Hidden, the tab reads nothing by itself.
        window.tabs()->setCurrentIndex(0);
        QVERIFY(!shared.refreshTimer()->isActive());

        QCOMPARE(server_->stop(), 0);
        const QString sentence = sendAndWait(window, 0);
        QVERIFY2(sentence.startsWith("Сервер " + address_ + " недоступен: "), qPrintable(sentence));
        QCOMPARE(window.fileResults().rowCount(), 1);
        QCOMPARE(window.shownResults().rowCount(), 1);

        window.tabs()->setCurrentWidget(&shared);
        QSignalSpy answered(&shared, &SharedTableView::answered);
        shared.refreshButton()->click();
        QVERIFY(answered.wait(AnswerWaitMs));
        QVERIFY2(shared.message()->text().startsWith("Сервер " + address_ + " недоступен: "),
                 qPrintable(shared.message()->text()));
        QCOMPARE(window.fileResults().rowCount(), 1);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", me.folder + "/cli-config");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(ResultsWindowBinary, {"--send", "--server", address_, file});
        QVERIFY(process.waitForFinished(AnswerWaitMs));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains("недоступен"));
    }

  private:
    static inline const QString ResultsWindowBinary = QStringLiteral(PLIMTOK_RESULTS_BINARY);
};

QTEST_MAIN(SharedTableWindowTest)
#include "SharedTableWindowTest.moc"
