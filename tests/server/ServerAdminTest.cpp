// SPDX-License-Identifier: GPL-3.0-or-later
// The server as an administrator runs it: the client's address behind a
// proxy, the request log, the export and import of a whole table (from
// SQLite into the database PLIMTOK_TEST_STORE names), the check of a
// database, readiness for systemd and a stop on SIGTERM that answers the
// upload in flight.

#include "ExportImport.h"
#include "ForwardedFor.h"
#include "HttpClient.h"
#include "HttpRequest.h"
#include "RequestLog.h"
#include "ResultStore.h"
#include "SavedGame.h"
#include "ServerProcess.h"
#include "TestDatabase.h"
#include "TestPlayer.h"
#include "UploadGuards.h"
#include "UploadHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <tuple>

using namespace plimtok;
using namespace plimtok::server;
using namespace plimtok::test;

namespace {

// Everything of a result the table keeps, but its id.
using Row =
    std::tuple<QString, QString, int, int, QString, qint64, QString, QByteArray, QByteArray>;

// Rows keep the order in which the store hands them out, so comparing two of these vectors checks
// the order as well as the contents. The id is left out because another database may number the
// same results differently.
std::vector<Row> rowsOf(ResultStore& store) {
    std::vector<Row> rows;
    store.forEachResult(
        [&](const StoredResult& r, const QByteArray& key, const QByteArray& replay) {
            rows.emplace_back(r.name, r.passMark, r.score, r.level, r.playerDate, r.receivedAtMs,
                              r.fingerprint, key, replay);
        });
    return rows;
}

// No socket stands behind this request, so the peer address has to be given by hand. The headers
// are made from the same bytes that become the body; a signature over anything else would not fit.
HttpRequest signedUpload(const QByteArray& bytes, const TestPlayer& player) {
    HttpRequest request("POST", "/api/replays");
    for (const auto& [name, value] : player.headersFor(bytes))
        request.withHeader(name, value);
    request.withBody(bytes).withPeerAddress("127.0.0.1");
    return request;
}

// A file that cannot be opened reads as empty, so a caller cannot tell it from a file with nothing
// in it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Truncate matters when the new text is shorter than the old, or the old tail would remain. A
// failed check here marks the test as failed but returns only from this helper, not from the test
// that called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A raw connection that sends a request in pieces, as a slow client does.
class RawConnection {
  public:
    // The outcome of connect is kept rather than checked, because the stop test expects one
    // connection to be refused. The 15 s receive timeout keeps statusLine() from waiting forever
    // on a silent server.
    explicit RawConnection(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval timeout{15, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawConnection() { ::close(socket_); }
    // The destructor closes the descriptor, so a copy would close the same number twice, the
    // second time perhaps hitting a descriptor opened since.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    bool connected() const { return connected_; }
    void send(const QByteArray& bytes) const {
        qsizetype sent = 0;
        // The system may take fewer bytes than offered, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a connection closed by the server into an error return, where SIGPIPE
        // would end the whole test program.
        while (sent < bytes.size()) {
            const ssize_t now = ::send(socket_, bytes.constData() + sent,
                                       static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (now <= 0)
                return;
            sent += now;
        }
    }
    // The answer's status line, or nothing when the server closed first.
    QByteArray statusLine() const {
        QByteArray answer;
        char buffer[4096];
        // TCP may deliver the status line in pieces, so bytes are gathered until the first line
        // end arrives. A close, an error or the receive timeout ends the loop early.
        while (!answer.contains("\r\n")) {
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, got);
        }
        return answer.left(answer.indexOf("\r\n"));
    }

  private:
    int socket_ = -1;
    bool connected_ = false;
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and _data. Some tests call the server's functions within this process, others start the real
// binary and talk to it over sockets. They share one scratch folder, so each names its own
// databases; a shared name would let one test's rows upset another's counts.
class ServerAdminTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

    // The same name gives the same URL each time, which lets a test open the table a server has
    // just left behind.
    QString sqliteUrl(const QString& name) const {
        return "sqlite:" + scratch_.filePath(name + ".sqlite");
    }

    // `count` results of one player, verified and stored as an upload is.
    void fillTable(ResultStore& store, int count, unsigned firstSeed = 1) const {
        // The tables must exist before the first upload is handled, and a store opened on a new
        // file has none.
        store.migrate();
        const TestPlayer player(7);
        UploadGuards guards{ServerLimits{}};
        for (int i = 0; i < count; ++i) {
            // The searches start 13 seeds apart: from 1, four results start at 1, 14, 27 and 40.
            // Each search may run on to later seeds, and the check for 201 would catch two of them
            // ending on the same save, since a repeated replay is not answered as created.
            const QByteArray bytes = scoredSave(firstSeed + static_cast<unsigned>(i) * 13).bytes();
            const HttpResponse answer = handleUpload(signedUpload(bytes, player), store, guards);
            QCOMPARE(answer.status(), 201);
        }
    }

  private slots:
    // Runs once before the first test. Every database and export of the suite lies in this folder,
    // so it must exist and be open to the server before any server starts.
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        ServerProcess::openToServer(scratch_.path());
    }

    // Each row gives the socket's peer, the header, the trusted proxy and the address expected of
    // them. The header may count only when the peer is the proxy; otherwise the peer itself is the
    // client. An empty proxy means that none is trusted.
    void theClientsAddressComesFromForwardedForOnlyThroughTheTrustedProxy_data() {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QByteArray>("forwardedFor");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("client");
        // An empty forwardedFor stands for no header at all.
        QTest::newRow("no proxy trusted") << "10.0.0.9" << QByteArray("1.2.3.4") << ""
                                          << "10.0.0.9";
        QTest::newRow("the trusted proxy") << "127.0.0.1" << QByteArray("1.2.3.4") << "127.0.0.1"
                                           << "1.2.3.4";
        QTest::newRow("another peer forges it")
            << "10.0.0.9" << QByteArray("1.2.3.4") << "127.0.0.1"
            << "10.0.0.9";
        QTest::newRow("the proxy's entry is the last")
            << "127.0.0.1" << QByteArray("6.6.6.6, 1.2.3.4") << "127.0.0.1"
            << "1.2.3.4";
        QTest::newRow("no header") << "127.0.0.1" << QByteArray() << "127.0.0.1"
                                   << "127.0.0.1";
        QTest::newRow("not an address") << "127.0.0.1" << QByteArray("1.2.3.4, evil") << "127.0.0.1"
                                        << "127.0.0.1";
        // A dual-stack socket shows an IPv4 peer in its mapped IPv6 form. It has to equal the
        // proxy written as plain IPv4, or the header would be ignored.
        QTest::newRow("an IPv4 peer on a dual-stack socket")
            << "::ffff:127.0.0.1" << QByteArray("1.2.3.4") << "127.0.0.1"
            << "1.2.3.4";
        // The address comes back in its shortest spelling, so that one client written in two ways
        // does not count as two.
        QTest::newRow("one IPv6 client, one spelling")
            << "::1" << QByteArray("2001:db8:0:0::1") << "::1"
            << "2001:db8::1";
    }
    void theClientsAddressComesFromForwardedForOnlyThroughTheTrustedProxy() {
        QFETCH(QString, peer);
        QFETCH(QByteArray, forwardedFor);
        QFETCH(QString, proxy);
        QFETCH(QString, client);
        const std::optional<QByteArray> header =
            forwardedFor.isEmpty() ? std::nullopt : std::optional(forwardedFor);
        const std::optional<IpAddress> trusted =
            proxy.isEmpty() ? std::nullopt : parseIpAddress(proxy);
        QCOMPARE(clientAddress(peer, header, trusted), client);
    }

    // The line feed in the path must come out as %0A and the space as %20, or a request could
    // write a log line that looks like another request. The name's value becomes an asterisk,
    // while the page number is shown.
    void aRequestLineShowsNoQueryTextAndCannotStartALineOfItsOwn() {
        HttpRequest request("GET", "/api/results\nPOST /forged");
        request.withQuery("name", "secret name").withQuery("page", "2");
        // The summary takes method, path and query from the request. Status, time and size are
        // known only once there is an answer, so the test fills them in.
        RequestSummary summary = summaryOf(request);
        summary.status = 503;
        summary.milliseconds = 1.5;
        summary.bytes = 40;
        const QByteArray line = requestLine(summary, true);
        // The number in angle brackets is the priority systemd's journal reads from the start of a
        // line: 4 is a warning, 6 is information. A 503 gets the first and a 200 the second; with
        // the flag off there is no prefix.
        QCOMPARE(line,
                 QByteArray("<4>GET /api/results%0APOST%20/forged?name=*&page=2 503 1.5ms 40B"));
        summary.status = 200;
        QVERIFY(requestLine(summary, true).startsWith("<6>"));
        QVERIFY(requestLine(summary, false).startsWith("GET "));
    }

    // The real server: its log of an upload holds neither the key, the
    // signature nor any of the replay.
    void anUploadIsLoggedWithoutItsKeySignatureOrReplay() {
        ServerProcess server(sqliteUrl("logged"));
        QVERIFY2(server.port() > 0, qPrintable(server.errors()));
        const TestPlayer player(3);
        const QByteArray bytes = scoredSave(5).bytes();
        const auto headers = player.headersFor(bytes);
        QCOMPARE(httpRequest(server.port(), "POST", "/api/replays", headers, bytes).status, 201);
        // This request follows the upload, so waiting for its line also gives the upload's line
        // time to arrive.
        QCOMPARE(httpRequest(server.port(), "GET", "/api/results?name=%D0%AF&page=1").status, 200);
        // errors() hands each byte once.
        QString log;
        const auto logged = [&] {
            log += server.errors();
            return log.contains("GET /api/results?name=*&page=1 200");
        };
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 5000);
        QVERIFY2(
            QRegularExpression("POST /api/replays 201 [0-9.]+ms [0-9]+B").match(log).hasMatch(),
            qPrintable(log));
        for (const auto& [name, value] : headers)
            QVERIFY2(!log.contains(QString::fromLatin1(value)), name.constData());
        // The replay is looked for by its beginning in both likely spellings: 16 base64 characters
        // cover its first 12 bytes, 16 hex digits its first 8.
        QVERIFY(!log.contains(QString::fromLatin1(bytes.toBase64().left(16))));
        QVERIFY(!log.contains(QString::fromLatin1(bytes.toHex().left(16))));
    }

    void exportThenImportGivesTheSameTable() {
        ResultStore from(DatabaseUrl::parse(sqliteUrl("exported")), "from");
        fillTable(from, 4);
        const QString file = scratch_.filePath("whole.jsonl");
        QCOMPARE(exportResults(from, file), 4);

        ResultStore into(DatabaseUrl::parse(TestDatabase::freshUrl(scratch_.path(), "imported")),
                         "into");
        into.migrate();
        ImportCounts counts = importResults(into, file);
        QVERIFY2(counts.refusals.isEmpty(), qPrintable(counts.refusals.join('\n')));
        QCOMPARE(counts.added, 4);
        QVERIFY(counts.whole);
        QCOMPARE(countsLine(counts),
                 "Imported 4 of 4 results: 4 added, 0 already there, 0 refused.");
        // The rows hold the time of receipt, the key and the replay bytes too, so the import must
        // carry the original time over instead of stamping its own.
        const std::vector<Row> rows = rowsOf(from);
        QCOMPARE(rowsOf(into), rows);

        // A second import of the same file adds nothing.
        counts = importResults(into, file);
        QCOMPARE(counts.alreadyThere, 4);
        QCOMPARE(counts.added, 0);
        QCOMPARE(rowsOf(into), rows);
    }

    // Each row changes one field of one exported result and leaves the rest as it was, so the line
    // no longer agrees with itself. The other key is a well-formed one, so that its shape cannot
    // be the reason for the refusal.
    void aTamperedExportLineIsRefusedOnImport_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("a higher score") << "score" << QJsonValue(999999);
        QTest::newRow("another name") << "name" << QJsonValue("Чемпион");
        QTest::newRow("another level") << "level" << QJsonValue(42);
        QTest::newRow("another key")
            << "key" << QJsonValue(QString::fromLatin1(TestPlayer(9).publicKey().toBase64()));
        QTest::newRow("a replay that is not one")
            << "replay" << QJsonValue(QString::fromLatin1(QByteArray("not a replay").toBase64()));
    }
    void aTamperedExportLineIsRefusedOnImport() {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        const QString tag = QTest::currentDataTag();
        // The hash of the row's tag gives each row its own pair of databases. With a shared one,
        // results left by an earlier row would change the counts.
        ResultStore from(DatabaseUrl::parse(sqliteUrl("tampered-" + QString::number(qHash(tag)))),
                         "from");
        fillTable(from, 3, 100);
        const QString file = scratch_.filePath("tampered.jsonl");
        QCOMPARE(exportResults(from, file), 3);
        QList<QByteArray> lines = readAll(file).split('\n');
        // Line 0 names the format; lines 1 to 3 are the results.
        QJsonObject second = QJsonDocument::fromJson(lines[2]).object();
        // Were the field missing, the assignment below would add an unknown one and leave the
        // result itself unchanged.
        QVERIFY(second.contains(field));
        second[field] = value;
        lines[2] = QJsonDocument(second).toJson(QJsonDocument::Compact);
        writeAll(file, lines.join('\n'));

        ResultStore into(DatabaseUrl::parse(TestDatabase::freshUrl(
                             scratch_.path(), "tampered" + QString::number(qHash(tag)))),
                         "into");
        into.migrate();
        const ImportCounts counts = importResults(into, file);
        QCOMPARE(counts.refused, 1);
        QCOMPARE(counts.added, 2);
        QVERIFY(counts.refusals.value(0).startsWith("Line 3 refused: "));
        std::vector<Row> expected = rowsOf(from);
        expected.erase(expected.begin() + 1);
        QCOMPARE(rowsOf(into), expected);
    }

    void anExportCutShortIsNotWhole() {
        ResultStore from(DatabaseUrl::parse(sqliteUrl("cut")), "from");
        fillTable(from, 2, 200);
        const QString file = scratch_.filePath("cut.jsonl");
        QCOMPARE(exportResults(from, file), 2);
        QList<QByteArray> lines = readAll(file).split('\n');
        // Without its last result and the count after it.
        writeAll(file, lines.mid(0, 2).join('\n') + '\n');
        ResultStore into(DatabaseUrl::parse(sqliteUrl("cut-into")), "into");
        into.migrate();
        const ImportCounts counts = importResults(into, file);
        // The two lines kept are the format and the first result. That result stays in the table
        // although the import reports the file as not whole.
        QCOMPARE(counts.added, 1);
        QVERIFY(!counts.whole);
        QVERIFY(countsLine(counts).endsWith("; the file was cut short."));
        // Without the format on its first line the file is no export at all, and the import throws
        // instead of returning counts.
        writeAll(file, "{\"results\": 0}\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, importResults(into, file));
    }

    void checkDatabaseSaysTheSchemaVersionInOneLine() {
        const QString url = TestDatabase::freshUrl(scratch_.path(), "checked");
        // Runs the binary to its end and gives its exit code with what it printed, so that the
        // same check can be made before and after the tables exist.
        const auto check = [&] {
            QProcess process;
            process.start(ServerProcess::binary(),
                          QStringList{"--database", url, "--check-database"} +
                              ServerProcess::unprivileged());
            process.waitForFinished(30'000);
            return std::pair(process.exitCode(), process.readAllStandardOutput());
        };
        // Before the server made its tables, the version is none.
        auto [status, output] = check();
        // A database that answers but lacks this server's schema counts as a failure, so a script
        // can go by the exit code without reading the text.
        QCOMPARE(status, 1);
        const QByteArray ours = QByteArray::number(ResultStore::SchemaVersion);
        QVERIFY2(output.endsWith(": connected, schema version 0 (this server's is " + ours + ")\n"),
                 output.constData());
        // The store is a temporary, destroyed at the end of this statement, so its connection is
        // gone before the second check starts.
        ResultStore(DatabaseUrl::parse(url), "migrated").migrate();
        std::tie(status, output) = check();
        QCOMPARE(status, 0);
        QCOMPARE(output.count('\n'), 1);
        QVERIFY2(output.endsWith(": connected, schema version " + ours + " (this server's is " +
                                 ours + ")\n"),
                 output.constData());
        QVERIFY(!output.contains("password"));
    }

    // systemd's notification socket, as Type=notify gives one: READY=1
    // comes only once the port takes connections.
    // Told no database, the server keeps its table in the data folder
    // (XDG_DATA_HOME), making the folders it needs.
    void withNoDatabaseNamedTheTableIsMadeInTheDataFolder() {
        // Neither of the two folders exists yet, so the server has to make the whole path before
        // it can create the database file.
        const QString data = scratch_.filePath("no-data-yet/share");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", data);
        process.setProcessEnvironment(environment);
        process.start(ServerProcess::binary(),
                      QStringList{"--listen", "127.0.0.1:0"} + ServerProcess::unprivileged());
        // The line may already be buffered when the wait is asked for more, so a wait that fails
        // still passes if a full line is there.
        QVERIFY(process.waitForReadyRead(20'000) || process.canReadLine());
        const QByteArray line = process.readLine().trimmed();
        QVERIFY2(line.startsWith("listening on http://127.0.0.1:"),
                 qPrintable(line + process.readAllStandardError()));
        const int port = line.mid(line.lastIndexOf(':') + 1).toInt();
        QCOMPARE(httpRequest(port, "GET", "/api/results").status, 200);
        QVERIFY(QFileInfo(data + "/plimtok/server.sqlite").isFile());
        process.terminate();
        QVERIFY(process.waitForFinished(15'000));
        QCOMPARE(process.exitCode(), 0);
    }

    void theServerTellsSystemdItIsReadyOnlyOnceItListens() {
        // The socket is bound before the server starts, so the message has somewhere to arrive
        // however soon it is sent. Being a datagram socket, it hands over one whole message for
        // each recv.
        const int notify = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(scratch_.filePath("notify"));
        // The path field of a Unix address is short, and a long scratch path would overrun it.
        // Strictly less leaves room for the closing zero, which the zeroed struct supplies.
        QVERIFY(path.size() < static_cast<qsizetype>(sizeof address.sun_path));
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        // Binding creates the socket file. Sending to it needs write permission, so its mode is
        // widened next for a server that may run as another user.
        QCOMPARE(::bind(notify, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::chmod(path.constData(), 0666);
        // If the server never reports, recv gives up after 20 s and the check of got fails, where
        // it would otherwise hang.
        timeval timeout{20, 0};
        setsockopt(notify, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NOTIFY_SOCKET", QString::fromLocal8Bit(path));
        process.setProcessEnvironment(environment);
        process.start(ServerProcess::binary(),
                      QStringList{"--listen", "127.0.0.1:0", "--database", sqliteUrl("notified")} +
                          ServerProcess::unprivileged());
        // One byte fewer than the buffer is read, so the last byte stays zero and the message can
        // be used as a C string.
        char message[256] = {};
        const ssize_t got = ::recv(notify, message, sizeof message - 1, 0);
        ::close(notify);
        QVERIFY(got > 0);
        // A notification may carry several assignments, one to a line, so READY=1 is looked for
        // among the lines.
        QVERIFY2(QByteArray(message).split('\n').contains("READY=1"), message);
        // Read the port only now: it must take a connection already.
        QVERIFY(process.waitForReadyRead(5000) || process.canReadLine());
        const QByteArray line = process.readLine().trimmed();
        const int port = line.mid(line.lastIndexOf(':') + 1).toInt();
        QVERIFY2(port > 0, line.constData());
        QCOMPARE(httpRequest(port, "GET", "/api/results").status, 200);
        process.terminate();
        QVERIFY(process.waitForFinished(15'000));
        QCOMPARE(process.exitCode(), 0);
    }

    void aStopOnSigtermAnswersTheUploadInFlightAndTakesNoNewConnection() {
        QProcess process;
        process.start(ServerProcess::binary(),
                      QStringList{"--listen", "127.0.0.1:0", "--database", sqliteUrl("stopped")} +
                          ServerProcess::unprivileged());
        QVERIFY(process.waitForReadyRead(20'000));
        const QByteArray line = process.readLine().trimmed();
        const int port = line.mid(line.lastIndexOf(':') + 1).toInt();
        QVERIFY2(port > 0, line.constData());

        const TestPlayer player(4);
        const QByteArray bytes = scoredSave(11).bytes();
        QByteArray head = "POST /api/replays HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                          QByteArray::number(bytes.size()) + "\r\n";
        for (const auto& [name, value] : player.headersFor(bytes))
            head += name + ": " + value + "\r\n";
        RawConnection upload(port);
        QVERIFY(upload.connected());
        // The header promises the whole length but half the body follows, so the server is left
        // waiting in the middle of the request. Both halves use size() / 2, so an odd size loses
        // nothing: 101 bytes go as 50 and 51.
        upload.send(head + "\r\n" + bytes.left(bytes.size() / 2));
        // Gives the server time to accept the connection and start reading. A signal that came
        // first would find no upload in flight.
        QTest::qWait(300);
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QTest::qWait(300);
        // Still running after the signal, the server is waiting for the upload; the refused
        // connection below shows that it has stopped listening meanwhile.
        QCOMPARE(process.state(), QProcess::Running);
        const RawConnection late(port);
        QVERIFY(!late.connected());
        upload.send(bytes.mid(bytes.size() / 2));
        QCOMPARE(upload.statusLine(), QByteArray("HTTP/1.1 201 Created"));
        QVERIFY(process.waitForFinished(15'000));
        // SIGTERM's default action would end the process by signal, which Qt reports as a crash. A
        // normal exit shows that the server handled it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The result was committed before its answer: it is in the table.
        ResultStore store(DatabaseUrl::parse(sqliteUrl("stopped")), "after-stop");
        // Opened after the server has exited and without migrate(), since the server made the
        // tables.
        QCOMPARE(rowsOf(store).size(), std::size_t(1));
    }
};

// Runs the tests with a core application, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(ServerAdminTest)
#include "ServerAdminTest.moc"
