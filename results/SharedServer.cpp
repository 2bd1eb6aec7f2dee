// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedServer.h"

#include "ReplayFile.h"
#include "SigningKey.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringList>

#include <memory>

namespace plimtok {

namespace {

// A request with no answer in this long is given up as unreachable.
constexpr int TransferTimeoutMs = 30'000;
// A page of 50 results of the longest names, escaped: well under this.
constexpr qint64 MostPageBytes = 16LL << 20;

QByteArray asBytes(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// The signature covers exactly the bytes of message: the posted body for an upload, the withdrawal
// text for a deletion. The public key travels beside it, so the receiver can tell whose signature
// it is.
void sign(QNetworkRequest& request, const SigningKey& key, const QByteArray& message) {
    request.setRawHeader("X-Plimtok-Key", asBytes(key.publicKeyBase64()));
    request.setRawHeader("X-Plimtok-Signature",
                         asBytes(key.signatureBase64(
                             {message.constData(), static_cast<std::size_t>(message.size())})));
}

} // namespace

SharedServer::SharedServer(const QUrl& base, QObject* parent)
    : QObject(parent), base_(base), network_(new QNetworkAccessManager(this)) {
    network_->setTransferTimeout(TransferTimeoutMs);
}

// The path is added to the base's own, so a base path of "/rating" gives "/rating/api/replays".
QUrl SharedServer::endpoint(const QString& path) const {
    QUrl url = base_;
    url.setPath(base_.path() + path);
    return url;
}

QNetworkReply* SharedServer::sendReplay(const QByteArray& replay, const SigningKey& key,
                                        Done done) {
    QNetworkRequest request(endpoint(QStringLiteral("/api/replays")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-plimtok-replay"));
    // Signs the same bytes that are posted below; changing the replay between the two would break
    // the signature.
    sign(request, key, replay);
    return finish(network_->post(request, replay), true, MostPageBytes, std::move(done));
}

QNetworkReply* SharedServer::withdraw(qint64 id, const SigningKey& key, Done done) {
    QNetworkRequest request(endpoint(QStringLiteral("/api/results/%1").arg(id)));
    sign(request, key, asBytes(withdrawalMessage(id)));
    return finish(network_->deleteResource(request), false, MostPageBytes, std::move(done));
}

QNetworkReply* SharedServer::fetchPage(const QString& order, const QString& name, int page,
                                       Done done) {
    QUrl url = endpoint(QStringLiteral("/api/results"));
    // The name percent-encoded by hand: a '+', '&' or '#' in it stays text.
    QByteArray query = "order=" + QUrl::toPercentEncoding(order);
    // Without a name the parameter is left out altogether.
    if (!name.isEmpty())
        query += "&name=" + QUrl::toPercentEncoding(name);
    query += "&page=" + QByteArray::number(page);
    // The query is already encoded, so strict mode takes it as it stands: the name "a&b" gives
    // "order=score&name=a%26b&page=1".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return finish(network_->get(QNetworkRequest(url)), false, MostPageBytes, std::move(done));
}

// Needs no key, and has the replay format's own size limit instead of the one for pages. The file
// arrives in the answer's bytes.
QNetworkReply* SharedServer::downloadReplay(qint64 id, Done done) {
    QNetworkRequest request(endpoint(QStringLiteral("/api/results/%1/replay").arg(id)));
    return finish(network_->get(request), false, ReplayFile::MostFileBytes, std::move(done));
}

// The common end of every request: it watches the size and the certificate, then calls done with
// the answer. The reply returned is for cancelling; it deletes itself after finishing, so a caller
// that keeps it needs a QPointer.
QNetworkReply* SharedServer::finish(QNetworkReply* reply, bool upload, qint64 mostBytes,
                                    Done done) {
    // Shared by the two lambdas, which run after this function has returned. The errors are
    // collected and not ignored, so the handshake still fails.
    auto certificateProblems = std::make_shared<QStringList>();
    connect(reply, &QNetworkReply::sslErrors, reply,
            [certificateProblems](const QList<QSslError>& errors) {
                for (const QSslError& error : errors)
                    certificateProblems->append(error.errorString());
            });
    // An answer larger than any the server gives is not read to its end.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, mostBytes, tooLarge](qint64 received, qint64 total) {
                // The total is -1 when the server gives no length, so the received count is tested
                // as well. A declared 20 MiB against the 16 MiB page limit is stopped at the first
                // progress signal.
                if (received > mostBytes || total > mostBytes) {
                    *tooLarge = true;
                    // Aborting emits finished, so the flag has to be set before this call.
                    reply->abort();
                }
            });
    const QString server = base_.toDisplayString();
    connect(
        reply, &QNetworkReply::finished, this,
        [reply, upload, server, certificateProblems, tooLarge, done = std::move(done)] {
            // Deferred because the reply is still emitting the signal that runs this lambda, and
            // it is read further down.
            reply->deleteLater();
            // Tested before the reply's error, which after the abort is OperationCanceledError and
            // would tell the player that they had cancelled.
            if (*tooLarge) {
                ServerAnswer answer;
                answer.kind = ServerAnswer::Kind::Refused;
                answer.sentence =
                    QStringLiteral("Сервер %1 прислал ответ больше любого настоящего.").arg(server);
                done(answer);
                return;
            }
            // With no response the attribute is missing and converts to 0, which serverAnswer
            // takes as unreachable.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // An aborted reply is already closed and must not be read.
            const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
            // A missing header, or one that holds a date instead of seconds, converts to 0: no
            // known wait.
            const qint64 retryAfter = reply->rawHeader("Retry-After").toLongLong();
            done(serverAnswer(server, upload, status, body, reply->error(), reply->errorString(),
                              certificateProblems->join(QStringLiteral("; ")), retryAfter));
        });
    return reply;
}

} // namespace plimtok
