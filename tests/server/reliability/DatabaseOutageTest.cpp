// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerUnderLoad.h"
#include "SignedUploads.h"
#include "UploadClient.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace plimtok::test;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps four clients uploading while PostgreSQL is stopped and started again, then judges the log
// they leave. Each client takes an index from a shared queue, sends that upload and logs the
// outcome as an Answer, with one mutex guarding the queue, the log and the accepted ids. The
// checks start only once the client threads have been joined, so they read the log without the
// lock.
struct Answer {
    Clock::time_point at;
    int status = 0; // 0: no answer at all
    std::string retryAfter;
    qint64 id = 0;
};

} // namespace

// PostgreSQL stopped for ten seconds under a steady load of uploads, then
// started again: the server says 503 with Retry-After meanwhile, stays up,
// serves again once the database is back, and loses nothing it answered 201.
class DatabaseOutageTest : public QObject {
    Q_OBJECT

  private slots:
    void theServerAnswers503WhileTheDatabaseIsDownAndServesAgainAfter() {
        OwnCluster cluster(PLIMTOK_TEST_CLUSTER_DIR);
        cluster.startFresh();
        UploadsPlan plan;
        plan.count = 3000;
        plan.players = 8;
        plan.threads = 4;
        plan.play.milliseconds = 30'000;
        const std::vector<SignedUpload> uploads = makeSignedUploads(plan);
        ServerUnderLoad server(cluster.url(), PLIMTOK_TEST_CLUSTER_DIR "-server.log");
        server.start();

        // Uploads waiting to be sent; one refused with 503 waits again.
        std::mutex mutex;
        std::deque<std::size_t> waiting;
        for (std::size_t i = 0; i < uploads.size(); ++i)
            waiting.push_back(i);
        std::vector<Answer> answers;
        // From an upload's index to the id it was answered with, to be compared when the upload is
        // sent again at the end.
        std::map<std::size_t, qint64> accepted;
        std::atomic<bool> stopping{false};
        // Apart from the port, everything is captured by reference, so the threads must end before
        // these locals do; the inner block below sees to that.
        auto client = [&, port = static_cast<std::uint16_t>(server.port())] {
            HttpConnection connection("127.0.0.1", port, std::chrono::seconds(20));
            while (!stopping) {
                std::size_t i;
                {
                    const std::lock_guard lock(mutex);
                    if (waiting.empty())
                        return;
                    i = waiting.front();
                    waiting.pop_front();
                }
                Answer answer;
                try {
                    const HttpAnswer got = connection.send(uploads[i]);
                    answer.status = got.status;
                    answer.retryAfter = got.header("Retry-After");
                    answer.id = resultIdOf(got).value_or(0);
                } catch (const std::runtime_error&) {
                    // Status 0 sends the upload back to the queue, but it also fails the status
                    // check later: even during the outage the server has to answer.
                    answer.status = 0;
                }
                answer.at = Clock::now();
                {
                    const std::lock_guard lock(mutex);
                    answers.push_back(answer);
                    // An upload that is already stored is answered 200, so that counts as taken
                    // too.
                    if (answer.status == 201 || answer.status == 200)
                        accepted[i] = answer.id;
                    else
                        waiting.push_back(i);
                }
                // Four clients pausing 20 ms send at most 200 uploads a second. The 3000 uploads
                // therefore last at least 15 seconds, well past the stop that comes after two.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };

        Clock::time_point stopped;
        Clock::time_point back;
        {
            std::vector<std::jthread> clients;
            clients.reserve(4);
            for (int c = 0; c < 4; ++c)
                clients.emplace_back(client);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            cluster.stop();
            // Read after stop() has returned, so that answers given while the database was still
            // going down are not counted as refusals during the outage.
            stopped = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            cluster.start();
            back = Clock::now();
            // Until the server has taken uploads again for a second, or for
            // at most half a minute.
            const auto givingUp = back + std::chrono::seconds(30);
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Taken after the sleep and released on each turn, so the clients can keep logging
                // between two looks.
                const std::lock_guard lock(mutex);
                const bool servedForASecond =
                    std::any_of(answers.begin(), answers.end(), [&](const Answer& a) {
                        // The extra second makes the clients go on for a while after the restart,
                        // instead of stopping at the first success.
                        return a.status == 201 && a.at > back + std::chrono::seconds(1);
                    });
                if (servedForASecond || Clock::now() > givingUp || waiting.empty())
                    break;
            }
            // Must come before the block ends: the destructors of the jthreads join there, and the
            // clients would otherwise go on until the queue is empty.
            stopping = true;
        }

        QVERIFY2(server.running(), qPrintable("the server ended: " + server.errors()));
        int refusedMeanwhile = 0;
        for (const Answer& answer : answers) {
            QVERIFY2(answer.status == 201 || answer.status == 200 || answer.status == 503,
                     qPrintable(QString("an upload got %1").arg(answer.status)));
            if (answer.status == 503) {
                bool whole = false;
                // HTTP also allows a date in Retry-After. Only a whole number above zero passes
                // here, since toInt clears the flag for other text.
                QVERIFY2(QString::fromStdString(answer.retryAfter).toInt(&whole) > 0 && whole,
                         "a 503 without a Retry-After in seconds");
                refusedMeanwhile += answer.at > stopped && answer.at < back ? 1 : 0;
            }
        }
        QVERIFY2(refusedMeanwhile > 0, "no upload was refused while the database was down");

        const auto servedAgain =
            std::find_if(answers.begin(), answers.end(), [&](const Answer& answer) {
                return answer.at > back && answer.status == 201;
            });
        // Has to be checked before servedAgain is dereferenced for the figure below.
        QVERIFY2(servedAgain != answers.end(), "no upload was taken after the database came back");
        // The figure the server's documentation reports; not a pass mark.
        qInfo("served again %.0f ms after the database was back",
              std::chrono::duration<double, std::milli>(servedAgain->at - back).count());

        // Nothing answered 201 or 200 is lost: each is there under its id.
        HttpConnection connection("127.0.0.1", static_cast<std::uint16_t>(server.port()));
        // The server must recognize each upload: a lost one would be stored anew, with another
        // status than 200.
        for (const auto& [upload, id] : accepted) {
            const HttpAnswer again = connection.send(uploads[upload]);
            QCOMPARE(again.status, 200);
            QCOMPARE(resultIdOf(again).value_or(0), id);
        }
        // Counted after the resends, which must not have added a row. An upload that was refused
        // to the end must not have left one either.
        QCOMPARE(cluster.queryValue("SELECT count(*) FROM results"),
                 QString::number(accepted.size()));
    }
};

QTEST_GUILESS_MAIN(DatabaseOutageTest)
#include "DatabaseOutageTest.moc"
