// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerAnswer.h"

#include <QJsonDocument>

namespace plimtok {

namespace {

// Turns the raw outcome of one HTTP exchange into a kind and, for most outcomes, a sentence for
// the player. Outcomes without a usable response (cancelled, failed certificate, no status) are
// settled first and return before the body is looked at. After that the body is parsed once as
// JSON for the id, the rank and the server's own error text, and the status code picks the kind.
// The order of these checks matters, since a cancelled request may also have status 0.
QString errorOf(const QJsonObject& json) {
    return json.value(QLatin1String("error")).toString();
}

// Zero means no usable wait is known, and then the sentence names no number of seconds.
QString laterSentence(qint64 retryAfterSeconds) {
    if (retryAfterSeconds > 0)
        return QStringLiteral("Слишком много отправок: попробуйте позже, через %1 с.")
            .arg(retryAfterSeconds);
    return QStringLiteral("Слишком много отправок: попробуйте позже.");
}

} // namespace

ServerAnswer serverAnswer(const QString& server, bool upload, int httpStatus,
                          const QByteArray& body, QNetworkReply::NetworkError networkError,
                          const QString& errorText, const QString& certificateProblems,
                          qint64 retryAfterSeconds) {
    using Kind = ServerAnswer::Kind;
    ServerAnswer answer;
    answer.httpStatus = httpStatus;
    // Must come before the test for status 0: a request cancelled before its response has that
    // status too and would be reported as an unreachable server.
    if (networkError == QNetworkReply::OperationCanceledError) {
        answer.kind = Kind::Cancelled;
        // The request may have reached the server before the player gave up.
        answer.sentence =
            QStringLiteral("Отменено. Если сервер успел получить запись, результат может быть в "
                           "общем рейтинге.");
        return answer;
    }
    // The reasons count only when they ended the handshake.
    if (networkError == QNetworkReply::SslHandshakeFailedError && !certificateProblems.isEmpty()) {
        answer.kind = Kind::Unreachable;
        answer.sentence = QStringLiteral("Сертификат сервера %1 не прошёл проверку: %2.")
                              .arg(server, certificateProblems);
        return answer;
    }
    // Zero stands for a reply that carried no HTTP status, so errorText is all there is to tell
    // the player.
    if (httpStatus == 0) {
        answer.kind = Kind::Unreachable;
        answer.sentence = QStringLiteral("Сервер %1 недоступен: %2.").arg(server, errorText);
        return answer;
    }

    answer.bytes = body;
    // A body that is not a JSON object, such as a downloaded replay, gives an empty object: id and
    // rank become 0 and the reason empty, with no error raised. The untouched body stays in bytes.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    answer.json = document.object();
    answer.id = answer.json.value(QLatin1String("id")).toInteger();
    answer.rank = answer.json.value(QLatin1String("rank")).toInteger();
    const QString reason = errorOf(answer.json);
    switch (httpStatus) {
    case 200:
        // A Done answer keeps its sentence empty; its caller uses json or bytes instead.
        answer.kind = upload ? Kind::AlreadyThere : Kind::Done;
        if (upload)
            answer.sentence = QStringLiteral("Этот результат уже есть в общем рейтинге: место %1.")
                                  .arg(answer.rank);
        return answer;
    case 201:
        answer.kind = Kind::Accepted;
        answer.sentence =
            QStringLiteral("Результат принят: место %1 в общем рейтинге.").arg(answer.rank);
        return answer;
    case 409:
        answer.kind = Kind::NameTaken;
        answer.sentence = QStringLiteral("Имя занято другим игроком.");
        return answer;
    case 429:
    case 503:
        answer.kind = Kind::TooMany;
        answer.sentence = httpStatus == 429 ? laterSentence(retryAfterSeconds)
                                            : QStringLiteral("Сервер занят: попробуйте позже.");
        return answer;
    default:
        break;
    }
    answer.kind = Kind::Refused;
    answer.sentence =
        reason.isEmpty()
            ? QStringLiteral("Сервер %1 ответил ошибкой %2.").arg(server).arg(httpStatus)
            : QStringLiteral("Сервер не принял: %1").arg(reason);
    // The server's own reason may already end with a full stop, so one is added just where it is
    // missing.
    if (!answer.sentence.endsWith(u'.'))
        answer.sentence += u'.';
    return answer;
}

} // namespace plimtok
