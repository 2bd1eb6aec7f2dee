// SPDX-License-Identifier: GPL-3.0-or-later
// What the results window makes of the server's answers and of the address
// the player types; a TLS certificate that does not verify ending a request
// with its reason, against a real TLS server on 127.0.0.1; and a replay from
// a hostile server checked before it is kept or watched.

#include "ServerAnswer.h"
#include "ReplayFile.h"
#include "ReplayWatchWindow.h"
#include "RulesVersion.h"
#include "SharedResultsModel.h"
#include "SharedServer.h"
#include "SharedServerSettings.h"
#include "SharedTableAccess.h"
#include "SharedTableView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace plimtok;

// Checks the client side of the shared table at three depths. Two table-driven tests call plain
// functions, feeding serverAnswer() and serverUrl() fixed inputs and comparing the results. The
// other two open a listening server on the loopback address in the same thread and drive
// SharedServer or a whole SharedTableView against it, so both ends progress only while the event
// loop runs. Those tests wait with the QTRY macros and then look at the answer, the message shown
// and what was left on disk.
Q_DECLARE_METATYPE(ServerAnswer::Kind)

class ServerAnswerTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row is one finished request as the network layer would report it, with the kind and
    // exact sentence expected. A status of 0 stands for a request that got no HTTP answer, and
    // there the error and the certificate text decide the outcome.
    void eachAnswerIsOneSentence_data() {
        using Kind = ServerAnswer::Kind;
        using Error = QNetworkReply::NetworkError;
        QTest::addColumn<bool>("upload");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The network error travels as an int and is cast back to its enum when the row is
        // fetched.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<qint64>("retryAfter");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("sentence");
        const int none = Error::NoError;
        QTest::newRow("accepted") << true << 201 << QByteArray(R"({"id":7,"rank":3})") << none
                                  << QString() << qint64(0) << Kind::Accepted
                                  << "Результат принят: место 3 в общем рейтинге.";
        // Status 200 for an upload means the record was there before, while 201 above means it was
        // added; both take the place from "rank" in the body.
        QTest::newRow("already there")
            << true << 200 << QByteArray(R"({"id":7,"rank":1})") << none << QString() << qint64(0)
            << Kind::AlreadyThere << "Этот результат уже есть в общем рейтинге: место 1.";
        // Same status as the row before, but with upload false: the kind is Done and the sentence
        // stays empty, since a page that arrived needs no message.
        QTest::newRow("a page is no upload")
            << false << 200 << QByteArray(R"({"results":[]})") << none << QString() << qint64(0)
            << Kind::Done << QString();
        // The text of "error" in the JSON body is put after the fixed prefix unchanged, so the
        // player reads the server's own reason.
        QTest::newRow("does not match, the server's reason")
            << true << 422
            << QByteArray(R"({"error":"Запись не сходится: счёт 10, а в строке 510."})")
            << int(Error::UnknownContentError) << QString() << qint64(0) << Kind::Refused
            << "Сервер не принял: Запись не сходится: счёт 10, а в строке 510.";
        // For a 409 the body's "x" must not appear: the sentence is fixed, unlike the 422 above.
        QTest::newRow("name taken")
            << true << 409 << QByteArray(R"({"error":"x"})") << int(Error::ContentConflictError)
            << QString() << qint64(0) << Kind::NameTaken << "Имя занято другим игроком.";
        QTest::newRow("too many, with the wait")
            << true << 429 << QByteArray(R"({"error":"x"})") << int(Error::UnknownContentError)
            << QString() << qint64(42) << Kind::TooMany
            << "Слишком много отправок: попробуйте позже, через 42 с.";
        // Shares its kind with 429, but the wait of 2 seconds is left out of the sentence.
        QTest::newRow("busy") << true << 503 << QByteArray() << int(Error::ServiceUnavailableError)
                              << QString() << qint64(2) << Kind::TooMany
                              << "Сервер занят: попробуйте позже.";
        // A body that is not JSON offers no reason to quote, so the sentence falls back to the
        // address and the status number.
        QTest::newRow("an error without a body")
            << false << 500 << QByteArray("<html>") << int(Error::InternalServerError) << QString()
            << qint64(0) << Kind::Refused << "Сервер http://s ответил ошибкой 500.";
        QTest::newRow("unreachable")
            << true << 0 << QByteArray() << int(Error::ConnectionRefusedError) << QString()
            << qint64(0) << Kind::Unreachable << "Сервер http://s недоступен: Connection refused.";
        // The certificate's reason wins over the general error text, which is "Connection refused"
        // in every row. The comma inside the reason must come through untouched.
        QTest::newRow("a certificate that does not verify")
            << true << 0 << QByteArray() << int(Error::SslHandshakeFailedError)
            << QString("The certificate is self-signed, and untrusted") << qint64(0)
            << Kind::Unreachable
            << "Сертификат сервера http://s не прошёл проверку: The certificate is self-signed, "
               "and untrusted.";
        // Cancelling an upload cannot tell whether the server already had the record, so the
        // sentence leaves both outcomes open.
        QTest::newRow("cancelled")
            << true << 0 << QByteArray() << int(Error::OperationCanceledError) << QString()
            << qint64(0) << Kind::Cancelled
            << "Отменено. Если сервер успел получить запись, результат "
               "может быть в общем рейтинге.";
    }

    void eachAnswerIsOneSentence() {
        QFETCH(bool, upload);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, error);
        QFETCH(QString, certificate);
        QFETCH(qint64, retryAfter);
        QFETCH(ServerAnswer::Kind, kind);
        QFETCH(QString, sentence);
        // "Connection refused" is passed for every row, yet only the unreachable row expects it,
        // so the other rows also prove that it does not leak into their sentences.
        const ServerAnswer answer = serverAnswer("http://s", upload, status, body,
                                                 static_cast<QNetworkReply::NetworkError>(error),
                                                 "Connection refused", certificate, retryAfter);
        QCOMPARE(answer.kind, kind);
        QCOMPARE(answer.sentence, sentence);
    }

    void onlyAServersAddressIsTaken_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("https") << "https://table.example.org"
                               << "https://table.example.org";
        QTest::newRow("a port and a path, the slash dropped") << " http://127.0.0.1:8080/plimtok/ "
                                                              << "http://127.0.0.1:8080/plimtok";
        QTest::newRow("no scheme") << "table.example.org" << QString();
        QTest::newRow("another scheme") << "file:///etc/passwd" << QString();
        QTest::newRow("a query") << "http://h/?x=1" << QString();
        QTest::newRow("a password in it") << "http://me:secret@h/" << QString();
        // A scheme with no host after it is refused too.
        QTest::newRow("nothing") << "https://" << QString();
    }

    void onlyAServersAddressIsTaken() {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        // A refusal arrives as an empty optional and is turned into an empty string here, to match
        // the empty url column.
        const std::optional<QUrl> taken = serverUrl(typed);
        QCOMPARE(taken ? taken->toString() : QString(), url);
    }

    // A real TLS server with a certificate no authority signed: the
    // request ends unreachable with the certificate's reason.
    void aCertificateThatDoesNotVerifyEndsTheRequestWithItsReason() {
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt has no TLS backend here");
#ifndef PLIMTOK_SELF_SIGNED_CERTIFICATE
        // The macro is defined only when the build made the key pair; without it the rest of the
        // body is not compiled and the test counts as skipped, not passed.
        QSKIP("openssl was not found at build time to make the certificate");
#else
        // The macro is a string literal holding the path without its extension, so the compiler
        // joins ".pem" and ".key" to it.
        QFile certificateFile(QStringLiteral(PLIMTOK_SELF_SIGNED_CERTIFICATE ".pem"));
        QFile keyFile(QStringLiteral(PLIMTOK_SELF_SIGNED_CERTIFICATE ".key"));
        QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));

        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&certificateFile));
        configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        QSslServer tls;
        tls.setSslConfiguration(configuration);
        // No port is given, so the system picks a free one; serverPort() is meaningful only after
        // this call, which is why the client is built below it.
        QVERIFY(tls.listen(QHostAddress::LocalHost));

        SharedServer server(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(tls.serverPort())));
        ServerAnswer answer;
        bool answered = false;
        // The callback writes to locals by reference, and the separate flag tells a received
        // answer from the default one that `answer` starts with.
        server.fetchPage("score", {}, 1, [&](const ServerAnswer& received) {
            answer = received;
            answered = true;
        });
        // Waiting must keep the event loop turning, because the handshake's server side runs in
        // this thread too; a blocking wait would stall both ends.
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30'000);
        QCOMPARE(answer.kind, ServerAnswer::Kind::Unreachable);
        // The comparison stops at the colon before the port, which differs from run to run.
        QVERIFY2(answer.sentence.startsWith("Сертификат сервера https://127.0.0.1:"),
                 qPrintable(answer.sentence));
        QVERIFY2(answer.sentence.contains("self-signed"), qPrintable(answer.sentence));
#endif
    }

    // A server that lists one result and sends, as its replay, bytes that
    // are none: the window plays nothing, keeps nothing, and says so.
    void aReplayFromAHostileServerIsCheckedBeforeItIsWatched_data() {
        QTest::addColumn<QByteArray>("replay");
        QTest::addColumn<QString>("sentence");
        const QString none = "Сервер прислал не запись игры PLIMTOK или запись других правил.";
        // Begins with readable text that resembles a file signature, so the refusal has to come
        // from more than the body being blank.
        QTest::newRow("not a replay") << QByteArray("PLIMTOKR and then nothing of one") << none;
        QTest::newRow("empty") << QByteArray() << none;
        // A well-formed file of this game's rules whose records reach no save.
        ReplayFile unproven;
        // The current rules version is needed to get past the first refusal; with another one the
        // row would meet the "other rules" sentence and never reach the check of the records.
        unproven.rulesVersion = RulesVersion;
        unproven.line = "Имя:x Дата:01.01.2020 0:00:00 не прошел, не жулил! Счет:1 Сложность:1";
        const std::string bytes = encodeReplay(unproven);
        // The length is passed explicitly because the encoded bytes may include a zero, at which a
        // plain C string would end. The expected sentence is only a beginning, as the reason after
        // the colon comes from the check.
        QTest::newRow("a replay that proves nothing")
            << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
            << "Присланная сервером запись не сходится: ";
    }

    void aReplayFromAHostileServerIsCheckedBeforeItIsWatched() {
        QFETCH(QByteArray, replay);
        QFETCH(QString, sentence);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Points the cache at the scratch folder before any window exists, so the last check looks
        // at a place that starts out empty and the user's own cache is left alone.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
        QTcpServer hostile;
        QVERIFY(hostile.listen(QHostAddress::LocalHost));
        // Every connection gets its own handler, which holds the row's replay by value. The reply
        // says "Connection: close", so the list and the replay come in over separate connections.
        connect(&hostile, &QTcpServer::newConnection, &hostile, [&] {
            QTcpSocket* client = hostile.nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, client, [client, replay] {
                const QByteArray request = client->readAll();
                // Only the replay path of result 5 gets the row's bytes; any other request gets a
                // page listing that one result.
                const QByteArray body =
                    request.startsWith("GET /api/results/5/replay")
                        ? replay
                        : QByteArray(
                              R"({"pageSize":50,"results":[{"id":5,"name":"x","score":1}]})");
                // The length is stated even for the empty row, making it a complete answer of 0
                // bytes and not a broken transfer.
                client->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closing waits until the pending bytes are written, so the reply is not cut
                // short.
                client->disconnectFromHost();
            });
        });
        SharedServerSettings settings(scratch.filePath("plimtok-results.conf"));
        settings.setServerAddress(QStringLiteral("http://127.0.0.1:%1").arg(hostile.serverPort()));
        SharedTableAccess access(settings, scratch.filePath("player-key"));
        SharedTableView shared(access, {});
        shared.show();
        // The list arrives through the event loop after show(), and row 0 must exist before it can
        // be watched.
        QTRY_COMPARE_WITH_TIMEOUT(shared.results().rowCount(), 1, 30'000);

        // The spy is attached before the replay is requested, so the signal cannot be missed.
        QSignalSpy answered(&shared, &SharedTableView::answered);
        shared.watchRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 30'000);
        // The sentence, or for a mismatch its start: the check's reason follows.
        QVERIFY2(shared.message()->text().startsWith(sentence),
                 qPrintable(shared.message()->text()));
        QVERIFY(!shared.findChild<ReplayWatchWindow*>());
        // The folder itself must be absent, which is stronger than finding it empty: the refused
        // bytes never got as far as being stored.
        QVERIFY(!QDir(sharedReplayCacheFolder()).exists());
    }
};

// The test shows a real widget, so it needs an application object with GUI support.
QTEST_MAIN(ServerAnswerTest)
#include "ServerAnswerTest.moc"
