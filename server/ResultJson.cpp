// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultJson.h"

#include <QDateTime>

namespace plimtok::server {

QString resultUrl(qint64 id) {
    return "/api/results/" + QString::number(id);
}

QJsonObject resultJson(const StoredResult& result) {
    return {
        {"id", result.id},
        {"name", result.name},
        {"passMark", result.passMark},
        {"score", result.score},
        {"level", result.level},
        // The player's clock wrote it; nothing proves it.
        {"playerDate", result.playerDate},
        {"receivedAt",
         QDateTime::fromMSecsSinceEpoch(result.receivedAtMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {"fingerprint", result.fingerprint},
        {"url", resultUrl(result.id)},
        {"replayUrl", resultUrl(result.id) + "/replay"},
    };
}

std::optional<qint64> positiveNumber(const QByteArray& text) {
    constexpr qsizetype MostDigits = 18;
    if (text.isEmpty() || text.size() > MostDigits || text.front() == '0')
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toLongLong();
}

} // namespace plimtok::server
