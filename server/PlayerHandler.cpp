// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerHandler.h"

#include "PlayerKey.h"
#include "ResultJson.h"
#include "ResultStore.h"

#include <QJsonArray>

namespace plimtok::server {

// Answers with one player's names and results as JSON. The fingerprint is checked and lowercased
// before it reaches the store, so malformed text gets a 400 and both queries use the same key.
HttpResponse showPlayer(const QByteArray& fingerprint, ResultStore& store) {
    const std::optional<QString> read = readFingerprint(fingerprint);
    if (!read)
        return HttpResponse::error(400, "Отпечаток игрока — 16 шестнадцатеричных цифр.");
    const QString& key = *read;
    QJsonArray names;
    for (const QString& name : store.namesOf(key))
        names.append(name);
    QJsonArray results;
    for (const StoredResult& result : store.resultsOf(key, MostResultsOfAPlayer))
        results.append(resultJson(result));
    // Either a name or a result is enough for a 200.
    if (names.isEmpty() && results.isEmpty())
        return HttpResponse::error(404, "Такого игрока нет.");
    return HttpResponse::json(200, {{"fingerprint", key}, {"names", names}, {"results", results}});
}

} // namespace plimtok::server
