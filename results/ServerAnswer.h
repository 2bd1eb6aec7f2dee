// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QString>

namespace plimtok {

// What the results server answered a request of the results window, in one
// sentence for the player.
struct ServerAnswer {
    enum class Kind {
        Accepted,     // 201: a new result in the table
        AlreadyThere, // 200 to an upload: the same replay was sent before
        Done,         // 200 to anything else
        Refused,      // 4xx: the replay does not match, is damaged, bad signature...
        NameTaken,    // 409
        TooMany,      // 429 or 503: come back later
        Unreachable,  // no answer at all, or a certificate that does not verify
        Cancelled,    // the player pressed "Отмена"
    };
    Kind kind = Kind::Unreachable;
    QString sentence;
    int httpStatus = 0;
    QJsonObject json;
    // The body as it came, for a replay downloaded.
    QByteArray bytes;
    qint64 id = 0;
    qint64 rank = 0;

    bool ok() const {
        return kind == Kind::Accepted || kind == Kind::AlreadyThere || kind == Kind::Done;
    }
};

// What an exchange with `server` (for the sentences) comes to. `upload`:
// the request sent a replay, so 200 means it was already there.
// `networkError` and `errorText` are the reply's; `certificateProblems`
// the reasons its TLS certificate did not verify, if any.
ServerAnswer serverAnswer(const QString& server, bool upload, int httpStatus,
                          const QByteArray& body, QNetworkReply::NetworkError networkError,
                          const QString& errorText, const QString& certificateProblems,
                          qint64 retryAfterSeconds);

} // namespace plimtok
