// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultHandler.h"

#include "HttpRequest.h"
#include "PlayerKey.h"
#include "ResultJson.h"
#include "ResultStore.h"

namespace plimtok::server {

namespace {

// Answers requests about a single result with its JSON, its replay bytes or its withdrawal. Each
// handler first turns the id text into a number, 400 if that fails, and an empty answer from the
// store becomes 404. A withdrawal checks the signature between these two steps, so a bad one gets
// 401 before the store is read.
HttpResponse badId() {
    return HttpResponse::error(400, "Номер результата — целое положительное число.");
}

HttpResponse noSuchResult() {
    return HttpResponse::error(404, "Такого результата нет.");
}

} // namespace

HttpResponse showResult(const HttpRequest& /*request*/, const QByteArray& id, ResultStore& store) {
    const std::optional<qint64> number = positiveNumber(id);
    if (!number)
        return badId();
    const std::optional<StoredResult> result = store.find(*number);
    if (!result)
        return noSuchResult();
    QJsonObject json = resultJson(*result);
    // The rank is no member of StoredResult, so it takes a second lookup by the score just read.
    json["rank"] = store.rankByScore(result->score);
    return HttpResponse::json(200, json);
}

HttpResponse sendReplay(const HttpRequest& /*request*/, const QByteArray& id, ResultStore& store) {
    const std::optional<qint64> number = positiveNumber(id);
    if (!number)
        return badId();
    std::optional<QByteArray> replay = store.replayOf(*number);
    if (!replay)
        return noSuchResult();
    return HttpResponse::bytes(200, std::move(*replay), "application/x-plimtok-replay");
}

HttpResponse withdrawResult(const HttpRequest& request, const QByteArray& id, ResultStore& store) {
    const std::optional<qint64> number = positiveNumber(id);
    if (!number)
        return badId();
    const SignedBy signedBy = readSignature(request);
    if (!signedBy.key)
        return HttpResponse::error(401, signedBy.refusal);
    // The signed text is rebuilt from the parsed number: id "42" needs a signature over "delete
    // 42".
    if (!signedBy.key->verifies(signedBy.signature, "delete " + QByteArray::number(*number)))
        return HttpResponse::error(401,
                                   "Подпись не подходит к тексту «delete " + id + "» и ключу.");
    const std::optional<QByteArray> owner = store.ownerKeyOf(*number);
    if (!owner)
        return noSuchResult();
    if (*owner != signedBy.key->publicKey)
        return HttpResponse::error(403, "Снять результат может только игрок, приславший его.");
    // Another request may have withdrawn the row since ownerKeyOf found it; that is a 404 too.
    if (!store.withdraw(*number))
        return noSuchResult();
    return HttpResponse::json(200, {{"withdrawn", *number}});
}

} // namespace plimtok::server
