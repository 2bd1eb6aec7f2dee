// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerAnswer.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace plimtok {

class SigningKey;

// The results server as the results window speaks to it, through Qt
// Network: every request runs on Qt's own network thread and ends in one
// call of `done` on this object's thread. HTTPS is checked against the
// system's certificates; a certificate that does not verify ends the request
// with its reasons. Each call returns the reply, which abort() cancels.
class SharedServer : public QObject {
    Q_OBJECT
  public:
    using Done = std::function<void(const ServerAnswer&)>;

    explicit SharedServer(const QUrl& base, QObject* parent = nullptr);

    const QUrl& base() const { return base_; }

    // POST /api/replays: the replay signed by the player's key.
    QNetworkReply* sendReplay(const QByteArray& replay, const SigningKey& key, Done done);
    // DELETE /api/results/ID, signing "delete ID".
    QNetworkReply* withdraw(qint64 id, const SigningKey& key, Done done);
    // GET /api/results: one page of 50, "score", "level" or "date".
    QNetworkReply* fetchPage(const QString& order, const QString& name, int page, Done done);
    // GET /api/results/ID/replay: the replay's bytes in the answer.
    QNetworkReply* downloadReplay(qint64 id, Done done);

  private:
    QNetworkReply* finish(QNetworkReply* reply, bool upload, qint64 mostBytes, Done done);
    QUrl endpoint(const QString& path) const;

    QUrl base_;
    QNetworkAccessManager* network_;
};

} // namespace plimtok
