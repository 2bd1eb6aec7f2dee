// SPDX-License-Identifier: GPL-3.0-or-later
// The server's threads in this very process, on SQLite: many clients'
// uploads at once through the HTTP threads, the verifiers, the queue of
// commits and the writer, and reads beside them. ./test.sh sanitize runs it
// under ThreadSanitizer too, where each hand-over between those threads
// must be one the sanitizer sees.

#include "DatabaseUrl.h"
#include "HttpClient.h"
#include "HttpServer.h"
#include "ListenSocket.h"
#include "ResultStore.h"
#include "SavedGame.h"
#include "ServerLimits.h"
#include "TestPlayer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace plimtok;
using namespace plimtok::server;
using namespace plimtok::test;

class ServerThreadsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each client is answered with its own result, a replay sent twice at
    // once is one row, and the table holds every upload once.
    void clientsAtOnceAreEachAnsweredTheirOwn() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const DatabaseUrl url = DatabaseUrl::parse("sqlite:" + scratch.filePath("threads.sqlite"));
        {
            ResultStore store(url, "migration");
            store.migrate();
        }
        ServerLimits limits;
        limits.uploadsPerMinute = 100'000;
        limits.verificationMsPerMinute = 3'600'000;
        limits.verifiers = 2;
        ListenSocket socket("127.0.0.1:0");
        const int port = socket.port();
        auto server = std::make_unique<HttpServer>(socket.release(), limits, url);

        constexpr int Clients = 16;
        constexpr int EachSends = 3;
        std::vector<std::vector<QByteArray>> replays(Clients);
        for (int c = 0; c < Clients; ++c)
            for (int k = 0; k < EachSends; ++k) {
                std::vector<int> keys = {40, 39, 40, 32, 39, 38};
                keys.resize(2 + static_cast<std::size_t>(k));
                // The first two clients send the same replays.
                const int name = c == 1 ? 0 : c;
                replays[static_cast<std::size_t>(c)].push_back(
                    playShortGame("Поток" + std::to_string(name), keys).bytes());
            }
        std::vector<std::vector<HttpReply>> replies(Clients);
        std::atomic<int> ready = 0;
        {
            std::vector<std::jthread> clients;
            clients.reserve(Clients);
            for (int c = 0; c < Clients; ++c)
                clients.emplace_back([&, c] {
                    const TestPlayer player(200 + (c == 1 ? 0 : c));
                    ++ready;
                    while (ready < Clients)
                        std::this_thread::yield();
                    for (const QByteArray& bytes : replays[static_cast<std::size_t>(c)]) {
                        replies[static_cast<std::size_t>(c)].push_back(httpRequest(
                            port, "POST", "/api/replays", player.headersFor(bytes), bytes));
                        httpRequest(port, "GET", "/api/results?order=date");
                    }
                });
        }
        QSet<qint64> ids;
        for (int c = 0; c < Clients; ++c)
            for (int k = 0; k < EachSends; ++k) {
                const HttpReply& reply = replies[static_cast<std::size_t>(c)][k];
                QVERIFY2(reply.status == 201 || reply.status == 200,
                         qPrintable(
                             QString("client %1, upload %2: %3").arg(c).arg(k).arg(reply.status)));
                const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
                QCOMPARE(answer["result"].toObject()["name"].toString(),
                         "Поток" + QString::number(c == 1 ? 0 : c));
                ids.insert(answer["id"].toInteger());
            }
        // The second client's replays are the first's: one row each.
        QCOMPARE(ids.size(), (Clients - 1) * EachSends);
        server->finishRequestsInFlight();
        server.reset();
        ResultStore store(url, "check");
        QCOMPARE(store.rows(ResultOrder::Score, {}, 0, 1000).size(),
                 std::size_t((Clients - 1) * EachSends));
    }
};

QTEST_GUILESS_MAIN(ServerThreadsTest)
#include "ServerThreadsTest.moc"
