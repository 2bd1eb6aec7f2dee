// SPDX-License-Identifier: GPL-3.0-or-later
// The real plimtok-server on 127.0.0.1, over HTTP, on SQLite or the scratch
// PostgreSQL (PLIMTOK_TEST_STORE), with replays the game's rules saved:
// what it records, what it refuses and why, who may take a name or withdraw
// a result, and hostile text everywhere a request can carry it.

#include "HttpClient.h"
#include "PlayedReplay.h"
#include "ReplayFile.h"
#include "RulesVersion.h"
#include "SavedGame.h"
#include "ServerProcess.h"
#include "TestDatabase.h"
#include "TestPlayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// A body that is not JSON gives an empty object, whose fields read as empty text or zero. A wrong
// answer therefore fails the comparison that follows instead of stopping the program.
QJsonObject jsonOf(const HttpReply& reply) {
    return QJsonDocument::fromJson(reply.body).object();
}

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Encodes replays that a test has altered. The size is passed along because the bytes may contain
// zeros, at which a plain C string would end.
QByteArray encoded(const ReplayFile& replay) {
    const std::string bytes = encodeReplay(replay);
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// Changes the first occurrence only. It throws when the text is absent, because a test that went
// on with an unedited line would send an honest replay and prove nothing about forged ones.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no " + from + " in " + text);
    return text.replace(at, from.size(), to);
}

// The common game of this suite. Tests that need another replay under the same name append a key
// or change one, which is enough to make the bytes differ.
const std::vector<int> Keys{40, 39, 40, 32, 39, 38, 39, 40, 38, 38, 32, 40};

} // namespace

// Most tests talk to one server started in initTestCase and share its table, so they keep apart by
// using their own names and player numbers. Their order matters in places: the first upload
// expects rank 1, and the hostile queries expect a table that is not empty. Tests that need other
// options, or two servers on one database, start their own on a database with a name of its own.
class ServerApiTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    std::unique_ptr<ServerProcess> server_;
    // Zero stands for no server: start() leaves it to the caller to check the port, and
    // initTestCase ends the run if it is still zero.
    int port_ = 0;

    // A server that failed to start is still returned, with port 0. Its error output is printed
    // here, since the caller's check of the port would not say why.
    std::unique_ptr<ServerProcess> start(const QString& name, const QStringList& options = {}) {
        auto server =
            std::make_unique<ServerProcess>(TestDatabase::freshUrl(scratch_.path(), name), options);
        if (server->port() == 0)
            qWarning("%s", qPrintable(server->errors()));
        return server;
    }

    HttpReply get(const QByteArray& target) const { return httpRequest(port_, "GET", target); }
    // The headers are made from the very bytes of the body, so the signature fits whatever is
    // sent, an altered replay included.
    HttpReply upload(const QByteArray& bytes, const TestPlayer& player) const {
        return httpRequest(port_, "POST", "/api/replays", player.headersFor(bytes), bytes);
    }
    // A withdrawal has no body, so the player signs the text "delete" with the id: for result 7
    // that is "delete 7". A signature made for one result thus fits no other.
    HttpReply withdraw(qint64 id, const TestPlayer& player) const {
        const QByteArray number = QByteArray::number(id);
        return httpRequest(port_, "DELETE", "/api/results/" + number,
                           player.headersFor("delete " + number));
    }
    QJsonArray listed(const QByteArray& query = {}) const {
        return jsonOf(get("/api/results" + query))["results"].toArray();
    }

  private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        ServerProcess::openToServer(scratch_.path());
        // More uploads a minute than the default: this suite sends more.
        server_ = start("api", {"--uploads-per-minute", "200"});
        port_ = server_->port();
        QVERIFY(port_ != 0);
    }

    // Follows one replay through every way of reading it back: the result by id, the table, the
    // stored replay, a second upload and the player's page. All of them must agree with the state
    // the rules held when the game was saved.
    void aSavedReplayIsRecordedAsTheRulesHeldItAndOnlyOnce() {
        const SavedGame saved = scoredSave(1);
        const GameState& state = saved.stateAtSave;
        const TestPlayer player(1);
        const QByteArray bytes = saved.bytes();

        const HttpReply first = upload(bytes, player);
        QCOMPARE(first.status, 201);
        const QJsonObject answer = jsonOf(first);
        const qint64 id = answer["id"].toInteger();
        QVERIFY(id > 0);
        QCOMPARE(answer["url"].toString(), "/api/results/" + QString::number(id));
        // Rank 1 is certain only because this is the first upload to a fresh table.
        QCOMPARE(answer["rank"].toInteger(), 1);

        // Exactly the line's fields, as the rules held them at the save.
        const QJsonObject shown = jsonOf(get("/api/results/" + QByteArray::number(id)));
        QCOMPARE(shown["name"].toString(), utf8(state.PlayerName));
        QCOMPARE(shown["passMark"].toString(), utf8(state.PassMark));
        QCOMPARE(shown["score"].toInt(), int(state.Score));
        QCOMPARE(shown["level"].toInt(), int(state.Level));
        QCOMPARE(shown["fingerprint"].toString(), QString::fromLatin1(player.fingerprint()));
        // The date shown is the one in the saved line, the player's own. The spaces around it make
        // sure the whole field matches and not just a part of it.
        QVERIFY(utf8(saved.line).contains(" Дата:" + shown["playerDate"].toString() + " "));
        const QDateTime received =
            QDateTime::fromString(shown["receivedAt"].toString(), Qt::ISODateWithMs);
        // The time of receipt is the server's clock at the upload. A minute either way allows for
        // a slow run and still catches a wrong time zone.
        QVERIFY(qAbs(received.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        // And so in the table.
        int rows = 0;
        // The row is found by its id, not by its place, and counted, so that a result listed twice
        // would fail as surely as a missing one.
        for (const auto& row : listed()) {
            if (row.toObject()["id"].toInteger() != id)
                continue;
            ++rows;
            for (const char* field : {"name", "passMark", "score", "level", "fingerprint"})
                QCOMPARE(row.toObject()[field], shown[field]);
        }
        QCOMPARE(rows, 1);

        const HttpReply replay = get("/api/results/" + QByteArray::number(id) + "/replay");
        QCOMPARE(replay.status, 200);
        QCOMPARE(replay.header("Content-Type"), "application/x-plimtok-replay");
        // The replay comes back byte for byte, so anyone can decode and play it again just as the
        // server received it.
        QCOMPARE(replay.body, bytes);

        // The same bytes again: the same result, no second row.
        const HttpReply again = upload(bytes, player);
        // 201 says that a row was made, 200 that the result was there already. A client can
        // therefore send again after a lost answer without creating a second result.
        QCOMPARE(again.status, 200);
        QCOMPARE(jsonOf(again)["id"].toInteger(), id);
        QCOMPARE(listed("?name=" + QUrl::toPercentEncoding(utf8(state.PlayerName))).size(), 1);

        const QJsonObject byPlayer = jsonOf(get("/api/players/" + player.fingerprint()));
        QCOMPARE(byPlayer["names"].toArray(), QJsonArray{utf8(state.PlayerName)});
        QCOMPARE(byPlayer["results"].toArray().first().toObject()["id"].toInteger(), id);
    }

    void aChangedOrUnsignedReplayIsRefusedWithItsReason_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("keyHeader");
        QTest::addColumn<QByteArray>("signatureHeader");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");

        const TestPlayer player(2);
        const SavedGame saved = playShortGame("Фёдор", Keys);
        // Signs the altered body with the player's proper key, so the signature holds and the
        // refusal can come only from what the replay says. The rows that test the signature or the
        // key itself are built by hand below.
        const auto row = [&](const char* name, const QByteArray& body, int status,
                             const QString& reason) {
            QTest::newRow(name) << body << player.publicKey().toBase64()
                                << player.sign(body).toBase64() << status << reason;
        };

        // A forger who changed one key kept the rest, the line and its hash.
        std::vector<int> otherKeys = Keys;
        // The fifth key goes from 39 to 40. The records then come from that other game while the
        // line stays that of the first, and playing the records does not lead to the line.
        otherKeys[4] = 40;
        ReplayFile oneKeyChanged = saved.replay;
        oneKeyChanged.records = playShortGame("Фёдор", otherKeys).replay.records;
        row("one key changed", encoded(oneKeyChanged), 422, "не сходится");

        ReplayFile lineEdited = saved.replay;
        // Relies on the short game ending with score 0 and level 1, as the line shows them. If the
        // rules came to score this game, replaced() would throw here and not let the row pass by
        // accident.
        lineEdited.line = replaced(lineEdited.line, "Счет:0", "Счет:500");
        row("the score edited in the line", encoded(lineEdited), 422, "не сходится: счёт");
        ReplayFile levelEdited = saved.replay;
        levelEdited.line = replaced(levelEdited.line, "Сложность:1", "Сложность:99");
        row("the level edited in the line", encoded(levelEdited), 422, "не сходится: сложность");
        ReplayFile nameEdited = saved.replay;
        nameEdited.line = replaced(nameEdited.line, "Фёдор", "Вася");
        row("the name edited in the line", encoded(nameEdited), 422, "не сходится: имя");

        ReplayFile otherRules = saved.replay;
        // The version is one above the current one, and the reason must name the version the
        // replay claims, so the player can see which side is older.
        ++otherRules.rulesVersion;
        row("other rules", encoded(otherRules), 422,
            QString("других правил (версия %1)").arg(RulesVersion + 1));
        QByteArray otherFormat = saved.bytes();
        // The format version stands right after the magic, so it is changed in the encoded bytes.
        // The row expects the reader to tell a newer format from something that is no replay at
        // all.
        otherFormat[int(ReplayFile::Magic.size())] = char(ReplayFile::CurrentFormatVersion + 1);
        row("another format", otherFormat, 422,
            QString("другого формата (версия %1)").arg(ReplayFile::CurrentFormatVersion + 1));
        // 400 answers bytes that cannot be read as a replay; 422 answers a replay that can be read
        // but is not accepted.
        row("not a replay", "Имя:Фёдор Дата:1 не жулил! Счет:900 Сложность:9", 400,
            "не запись игры");
        row("a replay cut in half", saved.bytes().left(saved.bytes().size() / 2), 400,
            "не запись игры");

        const QByteArray bytes = saved.bytes();
        // These two rows break the signature from either side: first the right bytes signed by
        // another key, then the right key over other bytes. Both must get the same answer.
        QTest::newRow("signed by another key")
            << bytes << player.publicKey().toBase64() << TestPlayer(3).sign(bytes).toBase64() << 401
            << "Подпись не подходит";
        QTest::newRow("signature over other bytes")
            << bytes << player.publicKey().toBase64() << player.sign(encoded(lineEdited)).toBase64()
            << 401 << "Подпись не подходит";
        QTest::newRow("no signature")
            << bytes << player.publicKey().toBase64() << QByteArray() << 401 << "Нет подписи";
        QTest::newRow("a key that is not base64")
            << bytes << QByteArray("not*base64") << player.sign(bytes).toBase64() << 401
            << "X-Plimtok-Key";
        // Valid base64 and part of a real key, so only its length can be the reason for the
        // refusal.
        QTest::newRow("a key of 31 bytes")
            << bytes << player.publicKey().left(31).toBase64() << player.sign(bytes).toBase64()
            << 401 << "X-Plimtok-Key";
    }

    void aChangedOrUnsignedReplayIsRefusedWithItsReason() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, keyHeader);
        QFETCH(QByteArray, signatureHeader);
        QFETCH(int, status);
        QFETCH(QString, reason);
        std::vector<std::pair<QByteArray, QByteArray>> headers{{"X-Plimtok-Key", keyHeader}};
        // An empty signature means that the header is left out altogether, which is not the same
        // request as one with an empty header.
        if (!signatureHeader.isEmpty())
            headers.emplace_back("X-Plimtok-Signature", signatureHeader);
        const HttpReply reply = httpRequest(port_, "POST", "/api/replays", headers, body);
        const QString error = jsonOf(reply)["error"].toString();
        // On a failure this prints the server's own reason beside the status, which a plain
        // comparison of numbers would not show.
        QVERIFY2(reply.status == status,
                 qPrintable(QString("%1: %2").arg(reply.status).arg(error)));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // No refused row may leave a result behind. This holds for every row only as long as no
        // other test stores this name on the shared server.
        QVERIFY(listed("?name=" + QUrl::toPercentEncoding("Фёдор")).isEmpty());
    }

    // The first upload binds the name to its key. From then on another key is refused, both for a
    // new game under that name and for a copy of the owner's replay, and the name stays bound
    // after the result is withdrawn.
    void anotherKeyCanNeitherTakeTheNameNorWithdrawTheResult() {
        const TestPlayer owner(4);
        const TestPlayer other(5);
        const SavedGame first = playShortGame("Коля", Keys);
        const HttpReply sent = upload(first.bytes(), owner);
        QCOMPARE(sent.status, 201);
        const qint64 id = jsonOf(sent)["id"].toInteger();

        // Another game under the same name from another key.
        std::vector<int> otherKeys = Keys;
        otherKeys.push_back(38);
        const SavedGame second = playShortGame("Коля", otherKeys);
        const HttpReply taken = upload(second.bytes(), other);
        QCOMPARE(taken.status, 409);
        QCOMPARE(jsonOf(taken)["error"].toString(), "Имя занято другим игроком");
        // Nor the owner's very replay, signed by the other key.
        QCOMPARE(upload(first.bytes(), other).status, 409);

        // 403 means that the signature is good but the key is not the owner's. The 401 below means
        // that the signature does not fit the text it should cover.
        QCOMPARE(withdraw(id, other).status, 403);
        // The owner's key over other text is no withdrawal.
        const HttpReply wrongText =
            httpRequest(port_, "DELETE", "/api/results/" + QByteArray::number(id),
                        owner.headersFor("delete " + QByteArray::number(id + 1)));
        QCOMPARE(wrongText.status, 401);
        QCOMPARE(get("/api/results/" + QByteArray::number(id)).status, 200);

        QCOMPARE(withdraw(id, owner).status, 200);
        QCOMPARE(get("/api/results/" + QByteArray::number(id)).status, 404);
        QCOMPARE(get("/api/results/" + QByteArray::number(id) + "/replay").status, 404);
        QVERIFY(listed("?name=" + QUrl::toPercentEncoding("Коля")).isEmpty());
        // The name stays its owner's.
        QCOMPARE(upload(second.bytes(), other).status, 409);
        QCOMPARE(upload(second.bytes(), owner).status, 201);
    }

    // Pages kept for a minute: only the drop on the server's own change can
    // show it, and a second server on the same database shows that the
    // pages really are kept.
    void aPageKeptForOthersShowsTheServersOwnUploadAndWithdrawalAtOnce() {
        const QString url = TestDatabase::freshUrl(scratch_.path(), "kept");
        const QStringList aMinute{"--page-cache-ms", "60000"};
        ServerProcess keeping(url, aMinute);
        ServerProcess other(url, aMinute);
        QVERIFY2(keeping.port() != 0, qPrintable(keeping.errors()));
        QVERIFY2(other.port() != 0, qPrintable(other.errors()));
        const auto idsOn = [](int port, const QByteArray& query) {
            QList<qint64> ids;
            const HttpReply reply = httpRequest(port, "GET", "/api/results" + query);
            for (const auto& row : jsonOf(reply)["results"].toArray())
                ids << row.toObject()["id"].toInteger();
            return ids;
        };
        // The closing quote after the id keeps a short id from matching a longer one: result 1
        // must not be found in a link to result 12.
        const auto onWebPage = [](int port, qint64 id) {
            return httpRequest(port, "GET", "/")
                .body.contains("/results/" + QByteArray::number(id) + "\"");
        };
        const QByteArray search = "?name=" + QUrl::toPercentEncoding("Держу");

        // The first page by score, a search, and the web page, kept.
        QVERIFY(idsOn(keeping.port(), "").isEmpty());
        QVERIFY(idsOn(keeping.port(), search).isEmpty());
        QVERIFY(!httpRequest(keeping.port(), "GET", "/").body.contains("/results/"));

        // Sent through the other server: the kept pages do not know of it yet.
        const TestPlayer player(11);
        const QByteArray first = playShortGame("Держу", Keys).bytes();
        const HttpReply elsewhere =
            httpRequest(other.port(), "POST", "/api/replays", player.headersFor(first), first);
        QCOMPARE(elsewhere.status, 201);
        const qint64 elsewhereId = jsonOf(elsewhere)["id"].toInteger();
        // The server that took the upload shows it at once although it keeps pages for a minute
        // too, so the result is surely in the database when the other server still answers without
        // it.
        QCOMPARE(idsOn(other.port(), ""), QList<qint64>{elsewhereId});
        QVERIFY(idsOn(keeping.port(), "").isEmpty());
        QVERIFY(idsOn(keeping.port(), search).isEmpty());
        QVERIFY(!onWebPage(keeping.port(), elsewhereId));

        // Sent through the keeping server itself: in its very next answers,
        // with the other server's result too, read anew.
        std::vector<int> moreKeys = Keys;
        moreKeys.push_back(38);
        const QByteArray second = playShortGame("Держу", moreKeys).bytes();
        const HttpReply here =
            httpRequest(keeping.port(), "POST", "/api/replays", player.headersFor(second), second);
        QCOMPARE(here.status, 201);
        const qint64 hereId = jsonOf(here)["id"].toInteger();
        // Both kept lists must be dropped, the plain first page as well as the search. A drop of
        // only one would leave the other without the new result for the rest of the minute.
        for (const QByteArray& query : {QByteArray(), search}) {
            const QList<qint64> ids = idsOn(keeping.port(), query);
            QVERIFY2(ids.contains(hereId) && ids.contains(elsewhereId), query.constData());
        }
        QVERIFY(onWebPage(keeping.port(), hereId));

        // Withdrawn through it: gone from its very next answers.
        const QByteArray number = QByteArray::number(hereId);
        QCOMPARE(httpRequest(keeping.port(), "DELETE", "/api/results/" + number,
                             player.headersFor("delete " + number))
                     .status,
                 200);
        // The withdrawal drops the kept pages as an upload does, and the result sent through the
        // other server must survive it.
        QCOMPARE(idsOn(keeping.port(), ""), QList<qint64>{elsewhereId});
        QCOMPARE(idsOn(keeping.port(), search), QList<qint64>{elsewhereId});
        QVERIFY(!onWebPage(keeping.port(), hereId));
        // Stopped by hand so that the exit status is checked: a server that fails while stopping
        // fails the test.
        QCOMPARE(keeping.stop(), 0);
        QCOMPARE(other.stop(), 0);
    }

    // Another server's change shows once the kept page is older than the
    // max-age, and no later.
    void anotherServersChangeShowsAfterTheMaxAge() {
        const QString url = TestDatabase::freshUrl(scratch_.path(), "maxage");
        ServerProcess keeping(url, {"--page-cache-ms", "400"});
        ServerProcess other(url);
        QVERIFY2(keeping.port() != 0, qPrintable(keeping.errors()));
        QVERIFY2(other.port() != 0, qPrintable(other.errors()));
        const auto listedThere = [&] {
            return jsonOf(httpRequest(keeping.port(), "GET", "/api/results"))["results"]
                .toArray()
                .size();
        };
        const TestPlayer player(12);
        const QByteArray bytes = playShortGame("Позже", Keys).bytes();
        // Started before the page is read and kept: a lower bound of its age.
        QElapsedTimer sinceKept;
        sinceKept.start();
        // This read does two things: it checks that the table is empty, and it makes the server
        // keep the empty page whose age is then measured.
        QCOMPARE(listedThere(), 0);
        QCOMPARE(httpRequest(other.port(), "POST", "/api/replays", player.headersFor(bytes), bytes)
                     .status,
                 201);
        // Polled: the page read before the upload is answered until it is
        // 400 ms old, then read anew.
        while (listedThere() == 0 && sinceKept.elapsed() < 5'000)
            QTest::qWait(20);
        QCOMPARE(listedThere(), 1);
        // The timer started before the page was kept. If the page was kept 10 ms later, it expires
        // at 410 ms on this timer, so seeing the change before 400 ms would mean that the page was
        // not kept long enough. The 5 s limit on the loop covers a page that is never renewed.
        QVERIFY2(sinceKept.elapsed() >= 400, qPrintable(QString::number(sinceKept.elapsed())));
        QCOMPARE(keeping.stop(), 0);
        QCOMPARE(other.stop(), 0);
    }

    // A server remembers only the replays it stored or found itself: one
    // another server stored is played again, and its commit finds the row,
    // so the answer is the one a look-up gives. A replay remembered but
    // withdrawn since is played and stored anew.
    void aReplayAnotherServerStoredIsAnsweredFromItsRow() {
        const QString url = TestDatabase::freshUrl(scratch_.path(), "two");
        ServerProcess storing(url);
        ServerProcess other(url);
        QVERIFY2(storing.port() != 0, qPrintable(storing.errors()));
        QVERIFY2(other.port() != 0, qPrintable(other.errors()));
        const auto send = [](const ServerProcess& server, const QByteArray& bytes,
                             const TestPlayer& player) {
            return httpRequest(server.port(), "POST", "/api/replays", player.headersFor(bytes),
                               bytes);
        };
        const TestPlayer owner(13);
        const TestPlayer copier(14);
        const QByteArray bytes = playShortGame("Двое", Keys).bytes();
        const HttpReply stored = send(storing, bytes, owner);
        QCOMPARE(stored.status, 201);
        const qint64 id = jsonOf(stored)["id"].toInteger();

        // This server has not seen the replay before, yet it must find from the shared table that
        // the name belongs to another key.
        QCOMPARE(send(other, bytes, copier).status, 409);
        // Sent twice because the two answers come about differently: the first time the server
        // plays the replay and meets the row when it commits, the second time it already remembers
        // it. The client must see no difference.
        for (int time = 0; time < 2; ++time) {
            const HttpReply again = send(other, bytes, owner);
            QCOMPARE(again.status, 200);
            QCOMPARE(jsonOf(again)["id"].toInteger(), id);
            QCOMPARE(jsonOf(again)["rank"].toInteger(), 1);
        }
        QCOMPARE(
            jsonOf(httpRequest(other.port(), "GET",
                               "/api/results?name=" + QUrl::toPercentEncoding("Двое")))["results"]
                .toArray()
                .size(),
            1);

        const QByteArray number = QByteArray::number(id);
        // Withdrawn through the server that remembers the replay, so its memory now points to a
        // row that is gone.
        QCOMPARE(httpRequest(other.port(), "DELETE", "/api/results/" + number,
                             owner.headersFor("delete " + number))
                     .status,
                 200);
        // A remembered replay without a row must not be answered 200 with the old id. It is stored
        // as new, and the different id shows that a new row was made.
        const HttpReply anew = send(other, bytes, owner);
        QCOMPARE(anew.status, 201);
        QVERIFY(jsonOf(anew)["id"].toInteger() != id);
        QCOMPARE(storing.stop(), 0);
        QCOMPARE(other.stop(), 0);
    }

    // The statuses follow one rule. Text that could be a name but matches none gives 200 with an
    // empty list, a malformed number, order or id gives 400, and a well-formed id or fingerprint
    // that nobody has gives 404.
    void hostileTextGetsAClearRefusalOrTheEmptyAnswer_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        const QByteArray longName = QByteArray(10'000, 'x');
        // The targets are percent-encoded already, as they go into the request line unchanged.
        // %C3%28 is invalid UTF-8 because C3 must be followed by a continuation byte and 28 is
        // none. %25 is a percent sign, which would match every name if it reached LIKE as a
        // wildcard. The number of twenty nines does not fit in 64 bits.
        const struct {
            const char* name;
            QByteArray target;
            int status;
        } rows[] = {
            {"search: SQL", "/api/results?name=%27%3B%20DROP%20TABLE%20results%3B%20--", 200},
            {"search: a zero byte", "/api/results?name=%00", 200},
            {"search: a zero byte inside", "/api/results?name=%D0%9F%00x", 200},
            {"search: 10,000 characters", "/api/results?name=" + longName, 200},
            // Longer than any name, and than the HTTP library takes a request line.
            {"search: 40,000 characters", "/api/results?name=" + QByteArray(40'000, 'x'), 414},
            {"search: invalid UTF-8", "/api/results?name=%C3%28%FF", 400},
            {"search: LIKE's wildcard", "/api/results?name=%25", 200},
            {"page -1", "/api/results?page=-1", 400},
            {"page 0", "/api/results?page=0", 400},
            {"page 99999999999999999999", "/api/results?page=99999999999999999999", 400},
            {"page SQL", "/api/results?page=1%3B%20DROP%20TABLE%20results", 400},
            {"page far past the end", "/api/results?page=199999", 200},
            {"order SQL", "/api/results?order=score%3B%20DROP%20TABLE%20results", 400},
            {"id SQL", "/api/results/1%3B%20DROP%20TABLE%20results", 400},
            {"id -1", "/api/results/-1", 400},
            {"id 99999999999999999999", "/api/results/99999999999999999999", 400},
            {"id a zero byte", "/api/results/%00", 400},
            {"id of nothing", "/api/results/999999999", 404},
            {"replay of id -1", "/api/results/-1/replay", 400},
            {"player SQL", "/api/players/%27%20OR%20%271%27%3D%271", 400},
            {"player of nobody", "/api/players/0123456789abcdef", 404},
            {"player invalid UTF-8", "/api/players/%FF%FE", 400},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.target << row.status;
    }

    void hostileTextGetsAClearRefusalOrTheEmptyAnswer() {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        // The table must hold something first: in an empty one every search is empty, and a
        // dropped table would look the same as a full one.
        const qsizetype before = listed("?page=1").size();
        QVERIFY(before > 0);
        const HttpReply reply = get(target);
        QCOMPARE(reply.status, status);
        const QJsonObject answer = jsonOf(reply);
        // The 414 comes from the HTTP library before the server's own handlers, so no JSON error
        // is asked of it. Other refusals must carry a reason.
        if (status == 200)
            QVERIFY(answer["results"].toArray().isEmpty());
        else if (status != 414)
            QVERIFY2(!answer["error"].toString().isEmpty(), reply.body.constData());
        // The table is all there.
        QCOMPARE(listed("?page=1").size(), before);
    }

    void aHostileNameInAReplayIsStoredAsTextOrRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("SQL") << QByteArray("Robert'); DROP TABLE results; -- %_\\") << 201;
        // A name is a key of the indexes: up to 1,000 bytes it is stored,
        // beyond it refused, however well it would compress. Letters drawn
        // at random do not compress: 3,000 of them are no index entry
        // PostgreSQL takes.
        std::minstd_rand draw(2027);
        const auto randomLetters = [&](int count) {
            QByteArray letters;
            // The codes run from 0x410 to 0x410 + 63 = 0x44F, the Russian capital and small
            // letters, two bytes each in UTF-8. So 500 letters are exactly 1,000 bytes, and the
            // single W in the row after makes 1,001.
            for (int i = 0; i < count; ++i)
                letters += QString(QChar(0x410 + static_cast<int>(draw() % 64))).toUtf8();
            return letters;
        };
        const QByteArray letters = randomLetters(500);
        QTest::newRow("1,000 bytes of letters") << letters << 201;
        QTest::newRow("1,001 bytes") << letters + "W" << 422;
        QTest::newRow("3,000 letters") << randomLetters(3000) << 422;
        QTest::newRow("10,000 characters") << QByteArray(10'000, 'W') << 422;
        // Three plain characters inside a replay, where nothing is percent-encoded. They must not
        // be decoded into a zero byte on the way in or out.
        QTest::newRow("%00 as text") << QByteArray("%00") << 201;
        QTest::newRow("-1") << QByteArray("-1") << 201;
        QTest::newRow("99999999999999999999") << QByteArray("99999999999999999999") << 201;
        QTest::newRow("markup") << QByteArray("<b>Вася</b>&amp;") << 201;
        QTest::newRow("invalid UTF-8") << QByteArray("Ва\xff\xfeся") << 422;
        // The length is given because without it the text would end at the zero byte and the row
        // would test a plain short name.
        QTest::newRow("a zero byte") << QByteArray("Ва\0ся", 7) << 422;
    }

    void aHostileNameInAReplayIsStoredAsTextOrRefused() {
        QFETCH(QByteArray, name);
        QFETCH(int, status);
        const TestPlayer player(6);
        // Counted by player and not by name, since some of these names cannot be searched for. All
        // rows share one player, so each compares with the count it found at its start.
        const auto resultsOfPlayer = [&] {
            return jsonOf(get("/api/players/" + player.fingerprint()))["results"].toArray().size();
        };
        const qsizetype before = resultsOfPlayer();
        const HttpReply sent = upload(playShortGame(name.toStdString(), Keys).bytes(), player);
        QCOMPARE(sent.status, status);
        // A refusal must give a reason and leave the count as it was. The rest of the test is for
        // names that were stored.
        if (status != 201) {
            QVERIFY(!jsonOf(sent)["error"].toString().isEmpty());
            QCOMPARE(resultsOfPlayer(), before);
            return;
        }
        const QByteArray id = QByteArray::number(jsonOf(sent)["id"].toInteger());
        // JSON carries the name exactly as it was saved: markup is not escaped here and percent
        // signs are not decoded. The search below must then find it by the same text, and find it
        // once.
        QCOMPARE(jsonOf(get("/api/results/" + id))["name"].toString(), QString::fromUtf8(name));
        const QJsonArray found =
            listed("?name=" + QUrl::toPercentEncoding(QString::fromUtf8(name)));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject()["name"].toString(), QString::fromUtf8(name));
        QCOMPARE(resultsOfPlayer(), before + 1);
    }

    void aBodyOverTheLimitIsRefusedUnread() {
        const TestPlayer player(7);
        // One byte over 1 MiB, 1,048,577 bytes, the smallest body past the limit. It is signed
        // properly, so its size is the only ground for refusal.
        const QByteArray big(1024 * 1024 + 1, 'x');
        const HttpReply reply = upload(big, player);
        QCOMPARE(reply.status, 413);
        QVERIFY(!jsonOf(reply)["error"].toString().isEmpty());
    }

    void tooManyUploadsFromOneAddressWaitTheirTurn() {
        const std::unique_ptr<ServerProcess> limited =
            start("limited", {"--uploads-per-minute", "2"});
        QVERIFY(limited->port() != 0);
        const QByteArray bytes = playShortGame("Лимит", Keys).bytes();
        const TestPlayer player(8);
        const auto send = [&] {
            return httpRequest(limited->port(), "POST", "/api/replays", player.headersFor(bytes),
                               bytes);
        };
        // The same replay is sent three times. The second is answered from the table with 200 and
        // yet counts against the limit of two, so the third is turned away although it would cost
        // the server little.
        QCOMPARE(send().status, 201);
        QCOMPARE(send().status, 200);
        const HttpReply third = send();
        QCOMPARE(third.status, 429);
        const int wait = third.header("Retry-After").toInt();
        // The limit is by the minute, so the wait asked for is never longer than 60 s, and never
        // 0, which would invite the client straight back.
        QVERIFY2(wait >= 1 && wait <= 60, third.header("Retry-After").constData());
        // Reading is not uploading.
        QCOMPARE(httpRequest(limited->port(), "GET", "/api/results").status, 200);
        QCOMPARE(limited->stop(), 0);
    }

    void anAddressThatUsedItsVerificationTimeWaits() {
        const std::unique_ptr<ServerProcess> limited =
            start("budget", {"--verification-ms-per-minute", "1"});
        QVERIFY(limited->port() != 0);
        const TestPlayer player(9);
        const auto send = [&](const QByteArray& bytes) {
            return httpRequest(limited->port(), "POST", "/api/replays", player.headersFor(bytes),
                               bytes);
        };
        const QByteArray first = playShortGame("Бюджет", Keys).bytes();
        QCOMPARE(send(first).status, 201);
        std::vector<int> otherKeys = Keys;
        otherKeys.push_back(40);
        const HttpReply refused = send(playShortGame("Бюджет", otherKeys).bytes());
        QCOMPARE(refused.status, 429);
        QVERIFY(refused.header("Retry-After").toInt() >= 1);
        // A replay already proven costs no verification.
        QCOMPARE(send(first).status, 200);
        QCOMPARE(limited->stop(), 0);
    }

    // One verifier and no queue: two long replays sent at the same moment
    // find it taken by the other, and the one told to come back (503 with
    // Retry-After) is recorded when it does. Each replay is new, so that
    // both are played: a replay sent before is answered from the table.
    void anUploadFindingEveryVerifierBusyIsToldToComeBack() {
        const std::unique_ptr<ServerProcess> single =
            start("single", {"--verifiers", "1", "--verification-queue", "0",
                             "--uploads-per-minute", "1000"});
        QVERIFY(single->port() != 0);
        const TestPlayer player(10);
        std::vector<QByteArray> longReplays;
        for (const unsigned seed : {1U, 2U}) {
            // Four hours of game, 14,400,000 ms, with a key about every five seconds, some 2,880
            // in all. Playing it takes the server long enough for the second upload to arrive
            // while the first is still being verified. The two seeds make two different replays.
            PlayPlan plan;
            plan.seed = seed;
            plan.milliseconds = 4 * 3600 * 1000;
            plan.level = 99;
            plan.keysPerSecond = 0.2;
            plan.name = "Долгий";
            const std::string played = playedReplay(plan);
            longReplays.emplace_back(played.data(), static_cast<qsizetype>(played.size()));
        }

        std::atomic<int> ready = 0;
        std::mutex busyMutex;
        std::vector<HttpReply> busy;
        // Each thread writes only its own element and the vector keeps its size, so this needs no
        // lock. The list of busy replies grows from both threads and does.
        std::vector<int> statuses(longReplays.size());
        std::vector<std::thread> senders;
        senders.reserve(longReplays.size());
        for (std::size_t i = 0; i < longReplays.size(); ++i)
            senders.emplace_back([&, i] {
                const QByteArray& bytes = longReplays[i];
                // Both start together.
                ++ready;
                while (ready < static_cast<int>(longReplays.size()))
                    std::this_thread::yield();
                // The attempts are bounded, so a server that never frees its verifier fails the
                // test and does not hang it. Any answer other than 503 ends the loop, whether it
                // is a success or not.
                for (int attempt = 0; attempt < 1000; ++attempt) {
                    const HttpReply reply = httpRequest(single->port(), "POST", "/api/replays",
                                                        player.headersFor(bytes), bytes);
                    statuses[i] = reply.status;
                    if (reply.status != 503)
                        break;
                    const std::lock_guard lock(busyMutex);
                    busy.push_back(reply);
                    // Comes back after 10 ms, not after the seconds Retry-After asks for, to keep
                    // the test short.
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        for (std::thread& sender : senders)
            sender.join();
        // The checks wait until the threads have joined: a Qt check inside a thread would only
        // return from its lambda. Both replays must have been recorded in the end, and at least
        // one 503 seen, or the verifier was never found busy.
        QCOMPARE(statuses, std::vector<int>({201, 201}));
        QVERIFY(!busy.empty());
        for (const HttpReply& reply : busy) {
            QVERIFY(reply.header("Retry-After").toInt() >= 1);
            QVERIFY(!jsonOf(reply)["error"].toString().isEmpty());
        }
        QCOMPARE(single->stop(), 0);
    }

    // Uploads that come while the one writer commits are committed together:
    // each client is answered with its own result, and the table holds
    // each once.
    void uploadsCommittedTogetherAnswerEachTheirOwn() {
        const std::unique_ptr<ServerProcess> single =
            start("together", {"--writers", "1", "--uploads-per-minute", "1000"});
        QVERIFY(single->port() != 0);
        constexpr int Clients = 24;
        std::vector<QByteArray> replays;
        for (int i = 0; i < Clients; ++i) {
            std::vector<int> keys = Keys;
            // The games use from 4 to 11 of the keys: client 0 plays 4, client 7 plays 11 and
            // client 8 plays 4 again. The number in the name keeps games of equal length apart, so
            // all 24 replays differ.
            keys.resize(static_cast<std::size_t>(4 + i % 8));
            replays.push_back(playShortGame("Вместе" + std::to_string(i), keys).bytes());
        }
        std::vector<HttpReply> replies(Clients);
        std::atomic<int> ready = 0;
        std::vector<std::thread> senders;
        senders.reserve(Clients);
        for (int i = 0; i < Clients; ++i)
            senders.emplace_back([&, i] {
                // Three players share the 24 uploads, eight each, so a joint commit can hold
                // several results of one player beside those of others.
                const TestPlayer player(100 + i % 3);
                const QByteArray& bytes = replays[static_cast<std::size_t>(i)];
                ++ready;
                // Each thread waits until all have started, so the uploads leave as close together
                // as possible. Sent one after another, they might each get a commit to themselves.
                while (ready < Clients)
                    std::this_thread::yield();
                replies[static_cast<std::size_t>(i)] = httpRequest(
                    single->port(), "POST", "/api/replays", player.headersFor(bytes), bytes);
            });
        for (std::thread& sender : senders)
            sender.join();
        QSet<qint64> ids;
        for (int i = 0; i < Clients; ++i) {
            const HttpReply& reply = replies[static_cast<std::size_t>(i)];
            QCOMPARE(reply.status, 201);
            const QJsonObject answer = jsonOf(reply);
            const QString name = "Вместе" + QString::number(i);
            // The answer names the result it belongs to. If answers within one commit were mixed
            // up, a client would read another's name here, or another's replay under the id below.
            QCOMPARE(answer["result"].toObject()["name"].toString(), name);
            const qint64 id = answer["id"].toInteger();
            ids.insert(id);
            const HttpReply replay = httpRequest(
                single->port(), "GET", "/api/results/" + QByteArray::number(id) + "/replay");
            QCOMPARE(replay.body, replays[static_cast<std::size_t>(i)]);
        }
        // As many different ids as clients: no two uploads were answered with the same row.
        QCOMPARE(ids.size(), Clients);
        QCOMPARE(single->stop(), 0);
    }

    // A client that trickles its body is dropped after the request timeout,
    // holding up nobody meanwhile; an address past its connections is
    // refused more.
    void aSlowClientIsDroppedAndHoldsUpNoOther() {
        const std::unique_ptr<ServerProcess> strict =
            start("strict", {"--request-timeout", "1", "--max-connections-per-address", "3"});
        QVERIFY(strict->port() != 0);
        const auto connectTo = [&] {
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(strict->port()));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // The lambda returns a descriptor, so Qt's checks, which return without a value,
            // cannot be used in it. A failed connection ends the program instead.
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                qFatal("cannot connect to the server");
            return socket;
        };
        const int slow = connectTo();
        // Announces 1,000 bytes of body. At one byte every 200 ms that would take 200 s, far more
        // than the timeout, so the request cannot be completed within the test.
        const QByteArray head = "POST /api/replays HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Length: 1000\r\n\r\n";
        QVERIFY(::send(slow, head.constData(), size_t(head.size()), MSG_NOSIGNAL) > 0);

        QElapsedTimer elapsed;
        elapsed.start();
        bool dropped = false;
        while (!dropped && elapsed.elapsed() < 8'000) {
            // A byte every 200 ms: never idle for the timeout, never done.
            dropped = ::send(slow, "x", 1, MSG_NOSIGNAL) <= 0;
            // Another client meanwhile is answered.
            QCOMPARE(httpRequest(strict->port(), "GET", "/api/results").status, 200);
            char answer[512];
            // Does not wait, so the loop keeps its pace. Zero means that the server closed the
            // connection, EAGAIN that nothing has come yet, and any other error that the
            // connection is gone. An answer sent before the close is read and does not count as
            // the drop.
            const ssize_t got = ::recv(slow, answer, sizeof answer, MSG_DONTWAIT);
            dropped = dropped || got == 0 || (got < 0 && errno != EAGAIN);
            QTest::qWait(200);
        }
        ::close(slow);
        QVERIFY2(dropped, "a request trickling in for 8 s was not dropped");

        // Three connections held open; a fourth from the same address gets
        // no answer.
        const std::array<int, 3> held{connectTo(), connectTo(), connectTo()};
        // Connecting succeeds once the system has queued the connection, so the server gets a
        // moment to accept and count all three. The slow one is closed already and does not take a
        // place.
        QTest::qWait(200);
        // Status 0 means that no HTTP answer came back at all: the server turns the connection
        // away without reading a request from it.
        QCOMPARE(httpRequest(strict->port(), "GET", "/api/results").status, 0);
        for (const int socket : held)
            ::close(socket);
        // The server has to notice the closed connections before it can give their places to
        // others; the answer after this shows that the refusal was not lasting.
        QTest::qWait(200);
        QCOMPARE(httpRequest(strict->port(), "GET", "/api/results").status, 200);
        QCOMPARE(strict->stop(), 0);
    }

    void theServerWillNotServeAsRoot() {
        QProcess process;
        // What can be tested depends on who runs the suite. As root, a server started with no
        // other user named must refuse to serve. As anyone else, asking it to change to a user
        // must fail, since only root can do that.
        if (geteuid() == 0) {
            process.start(ServerProcess::binary(), {"--listen", "127.0.0.1:0", "--database",
                                                    "sqlite:" + scratch_.filePath("root.sqlite")});
            QVERIFY(process.waitForFinished(10'000));
            QCOMPARE(process.exitCode(), 1);
            QVERIFY(process.readAllStandardError().contains("does not run as root"));
            // The refusal must come before the database is opened, or a file owned by root would
            // be left where an unprivileged server later needs to write.
            QVERIFY(!QFile::exists(scratch_.filePath("root.sqlite")));
        } else {
            process.start(ServerProcess::binary(),
                          {"--listen", "127.0.0.1:0", "--database",
                           "sqlite:" + scratch_.filePath("r.sqlite"), "--user", "root"});
            QVERIFY(process.waitForFinished(10'000));
            QCOMPARE(process.exitCode(), 1);
            QVERIFY(process.readAllStandardError().contains("needs the server started as root"));
        }
    }

    // Runs once after the last test. The shared server must exit with 0, and when it does not, its
    // error output is printed first, since the failed comparison would end the function before it
    // could be shown.
    void cleanupTestCase() {
        const int status = server_->stop();
        if (status != 0)
            qWarning("%s", qPrintable(server_->errors()));
        QCOMPARE(status, 0);
    }
};

// Needs no display: the tests run under a core application. The moc include below belongs to the
// Q_OBJECT class in this source file.
QTEST_GUILESS_MAIN(ServerApiTest)
#include "ServerApiTest.moc"
