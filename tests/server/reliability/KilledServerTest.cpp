// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerUnderLoad.h"
#include "SignedUploads.h"
#include "UploadClient.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace plimtok::test;

namespace {

// What one upload got from the server before it was killed.
struct FirstAnswer {
    int status = 0; // 0: no answer (not sent, or cut off by the kill)
    qint64 id = 0;
};

} // namespace

// The server killed with SIGKILL in the middle of a load of uploads, then
// started again on the same PostgreSQL: an answer of 201 or 200 promised a
// commit, so every such result is in the table, and the clients that send
// again (all of them here) get the same id, never a second row.
class KilledServerTest : public QObject {
    Q_OBJECT

  private slots:
    void everyAnsweredResultSurvivesAKillAndARetryGetsTheSameId() {
        OwnCluster cluster(PLIMTOK_TEST_CLUSTER_DIR);
        cluster.startFresh();
        UploadsPlan plan;
        plan.count = 600;
        plan.players = 16;
        plan.threads = 4;
        plan.play.milliseconds = 60'000;
        const std::vector<SignedUpload> uploads = makeSignedUploads(plan);

        ServerUnderLoad server(cluster.url(), PLIMTOK_TEST_CLUSTER_DIR "-server.log");
        server.start();
        std::vector<FirstAnswer> first(uploads.size());
        std::atomic<std::size_t> next{0};
        std::atomic<int> answered{0};
        {
            std::vector<std::jthread> clients;
            clients.reserve(16);
            for (int c = 0; c < 16; ++c)
                clients.emplace_back([&, port = server.port()] {
                    HttpConnection connection("127.0.0.1", static_cast<std::uint16_t>(port));
                    for (std::size_t i; (i = next.fetch_add(1)) < uploads.size();) {
                        try {
                            const HttpAnswer answer = connection.send(uploads[i]);
                            first[i].status = answer.status;
                            first[i].id = resultIdOf(answer).value_or(0);
                            ++answered;
                        } catch (const std::runtime_error&) {
                            return; // the server is gone
                        }
                    }
                });
            // Killed once a third of the uploads are answered.
            while (answered < static_cast<int>(uploads.size()) / 3 && server.running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server.killHard();
        }
        const auto unanswered =
            std::count_if(first.begin(), first.end(), [](auto& a) { return a.status == 0; });
        QVERIFY2(unanswered > 0, "the kill came after the load; nothing was cut off");
        qInfo("killed after %d answers; %d uploads unanswered", answered.load(),
              static_cast<int>(unanswered));
        for (const FirstAnswer& answer : first)
            QVERIFY2(answer.status == 0 || answer.status == 201 || answer.status == 200,
                     qPrintable(QString("an upload before the kill got %1").arg(answer.status)));

        server.start();
        HttpConnection connection("127.0.0.1", static_cast<std::uint16_t>(server.port()));
        std::set<qint64> ids;
        for (std::size_t i = 0; i < uploads.size(); ++i) {
            const HttpAnswer again = connection.send(uploads[i]);
            const qint64 id = resultIdOf(again).value_or(0);
            if (first[i].status != 0) {
                // Committed before its answer: in the table, under the same id.
                QCOMPARE(again.status, 200);
                QCOMPARE(id, first[i].id);
                const HttpAnswer shown =
                    connection.request("GET", "/api/results/" + std::to_string(id));
                QCOMPARE(shown.status, 200);
            } else {
                // Cut off: committed or not, the retry is taken exactly once.
                QVERIFY2(again.status == 201 || again.status == 200,
                         qPrintable(QString("a retry got %1").arg(again.status)));
            }
            QVERIFY(id > 0);
            ids.insert(id);
        }
        QCOMPARE(ids.size(), uploads.size());
        // None twice: one row per replay, whatever the kill cut.
        QCOMPARE(cluster.queryValue("SELECT count(*) FROM results"),
                 QString::number(uploads.size()));
    }
};

QTEST_GUILESS_MAIN(KilledServerTest)
#include "KilledServerTest.moc"
