// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerHandler.h"

#include "ResultJson.h"
#include "ResultStore.h"

#include <QJsonArray>

namespace plimtok::server {

namespace {
constexpr qsizetype FingerprintDigits = 16;
// The newest results of a player; older ones are in the table.
constexpr int MostResults = 500;
} // namespace

HttpResponse showPlayer(const QByteArray& fingerprint, ResultStore& store) {
    const QByteArray lower = fingerprint.toLower();
    bool hex = lower.size() == FingerprintDigits;
    for (const char c : lower)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex)
        return HttpResponse::error(400, "Отпечаток игрока — 16 шестнадцатеричных цифр.");
    const QString key = QString::fromLatin1(lower);
    QJsonArray names;
    for (const QString& name : store.namesOf(key))
        names.append(name);
    QJsonArray results;
    for (const StoredResult& result : store.resultsOf(key, MostResults))
        results.append(resultJson(result));
    if (names.isEmpty() && results.isEmpty())
        return HttpResponse::error(404, "Такого игрока нет.");
    return HttpResponse::json(200, {{"fingerprint", key}, {"names", names}, {"results", results}});
}

} // namespace plimtok::server
