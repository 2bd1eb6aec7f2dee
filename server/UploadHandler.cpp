// SPDX-License-Identifier: GPL-3.0-or-later
#include "UploadHandler.h"

#include "ApiRouter.h"
#include "HttpRequest.h"
#include "PlayerKey.h"
#include "ReplayVerdict.h"
#include "ResultJson.h"
#include "ResultStore.h"
#include "StoredReplays.h"
#include "UploadGuards.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace plimtok::server {

namespace {

// Takes a signed replay from its request to the JSON answer. An upload first passes the rate limit
// and the signature check, then a look-up for a replay already stored, then the play that proves
// its result, and last the commit. A step that can already answer returns a response and ends the
// path; otherwise a NewResult is carried on to the store. The guards are shared between uploads:
// they hold the per-address budgets and the hashes remembered after a commit, which make the
// look-up of a repeated replay possible.
HttpResponse accepted(int status, const Added& added, qint64 rank) {
    return HttpResponse::json(status, {{"id", added.result.id},
                                       {"rank", rank},
                                       {"url", resultUrl(added.result.id)},
                                       {"result", resultJson(added.result)}});
}

HttpResponse nameTaken() {
    return HttpResponse::error(409, "Имя занято другим игроком");
}

// A name is a key of the tables' indexes, and PostgreSQL refuses an index
// entry beyond a third of a page (2,704 bytes): a longer name, folded or
// not, is refused before it reaches either database, with its reason.
constexpr qsizetype MostNameBytes = 1000;

// Both forms are measured because folding can lengthen a name: 500 times "Ⱥ" is 1000 bytes, but
// its folded form "ⱥ" takes three bytes each, 1500 in all, and is refused.
bool nameFitsTheTable(const QString& name) {
    return name.toUtf8().size() <= MostNameBytes &&
           name.toCaseFolded().toUtf8().size() <= MostNameBytes;
}

// Meant for verdicts other than Proven, which playUpload has to sort out first; it would give 422
// for Proven too.
int statusOf(ReplayVerdictKind kind) {
    return kind == ReplayVerdictKind::NotAReplay ? 400 : 422;
}

} // namespace

std::optional<HttpResponse> refuseUploadEarly(const HttpRequest& request, UploadGuards& guards) {
    const auto now = MinuteLedger::Clock::now();
    // The upload is counted before its signature is looked at, so badly signed ones use up the
    // address's allowance as well.
    if (const qint64 wait = guards.uploads.spendOneIfAllowed(request.peerAddress(), now); wait > 0)
        return HttpResponse::error(429, "Слишком много записей с этого адреса за минуту.")
            .retryAfter(wait);
    const SignedBy signedBy = readSignature(request);
    if (!signedBy.key)
        return HttpResponse::error(401, signedBy.refusal);
    // The signature covers the raw body. Later steps read the key from the request again but do
    // not repeat this check, so they rely on it having passed.
    if (!signedBy.key->verifies(signedBy.signature, request.body()))
        return HttpResponse::error(401, "Подпись не подходит к записи и ключу.");
    return std::nullopt;
}

std::optional<HttpResponse> answerSentBefore(const HttpRequest& request,
                                             const QByteArray& replayHash, ResultStore& store,
                                             StoredReplays& stored) {
    const SignedBy signedBy = readSignature(request);
    if (!signedBy.key)
        return HttpResponse::error(401, signedBy.refusal);
    if (!stored.mayBeStored(replayHash))
        return std::nullopt;
    // A remembered hash is only a hint; the row in the store decides. Without a row the replay is
    // treated as new.
    const std::optional<Added> there = store.findByHash(replayHash);
    if (!there)
        return std::nullopt;
    if (there->ownerKey != signedBy.key->publicKey)
        return nameTaken();
    // The rank is worked out now, so a replay sent again may get another rank than the first time.
    return accepted(200, *there, store.rankByScore(there->result.score));
}

VerifiedUpload verifyUpload(const HttpRequest& request, ResultStore& store, UploadGuards& guards) {
    const QByteArray hash = sha256Hex(request.body());
    if (std::optional<HttpResponse> answer = answerSentBefore(request, hash, store, guards.stored))
        return *std::move(answer);
    return playUpload(request, hash, guards);
}

VerifiedUpload playUpload(const HttpRequest& request, const QByteArray& replayHash,
                          UploadGuards& guards) {
    const SignedBy signedBy = readSignature(request);
    if (!signedBy.key)
        return HttpResponse::error(401, signedBy.refusal);
    // This refers into signedBy, which must therefore live until the result is built at the end.
    const PlayerKey& key = *signedBy.key;
    const QByteArray& body = request.body();
    const QString& address = request.peerAddress();
    const auto start = MinuteLedger::Clock::now();
    // The cost is known only after the play, so the budget is asked here and charged below with
    // the time really used.
    if (const qint64 wait = guards.verificationMs.waitBeforeSpending(address, start); wait > 0)
        return HttpResponse::error(429, "С этого адреса за минуту проверено уже слишком много "
                                        "записей.")
            .retryAfter(wait);
    const ReplayVerdict verdict =
        verifyReplay(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    const auto end = MinuteLedger::Clock::now();
    // Every verification costs at least a millisecond of the budget.
    const auto spent = std::chrono::ceil<std::chrono::milliseconds>(end - start).count();
    // Time is rounded up, so 12.1 ms costs 13, and the maximum covers a clock that did not move.
    // The charge comes before the verdict is looked at, so a replay that proves nothing is paid
    // for too.
    guards.verificationMs.spend(address, std::max<qint64>(1, spent), end);
    if (verdict.kind != ReplayVerdictKind::Proven)
        return HttpResponse::error(statusOf(verdict.kind), verdict.sentence);

    const ProvenResult& proven = verdict.result;
    // The name can be checked only now, because it comes from the played replay and not from the
    // request.
    if (!nameFitsTheTable(proven.name))
        return HttpResponse::error(422, QString("Имя длиннее %1 байт в UTF-8: сервер не хранит "
                                                "таких имён.")
                                            .arg(MostNameBytes));
    // The values go in by position and must follow the order NewResult expects. The time of
    // receipt is the server's clock, kept beside the date the replay gives.
    return NewResult{key.publicKey,     key.fingerprint(),
                     proven.name,       proven.passMark,
                     proven.score,      proven.level,
                     proven.playerDate, QDateTime::currentMSecsSinceEpoch(),
                     replayHash,        body};
}

namespace {

// The answer to an upload once its outcome is committed.
HttpResponse answerToAdded(const NewResult& proven, const Added& added, ResultStore& store,
                           StoredReplays& stored) {
    // Both other outcomes mean that a row with this hash exists, even if another key owns it, so
    // the next copy is worth a look-up.
    if (added.outcome != Added::Outcome::NameTaken)
        stored.remember(proven.replayHash);
    switch (added.outcome) {
    case Added::Outcome::NameTaken:
        return nameTaken();
    case Added::Outcome::AlreadyThere:
        if (added.ownerKey != proven.publicKey)
            return nameTaken();
        return answerGuarded(
            [&] { return accepted(200, added, store.rankByScore(added.result.score)); });
    case Added::Outcome::Added:
        break;
    }
    // Committed: from here on nothing may turn the answer into a failure.
    return accepted(201, added, added.rank);
}

} // namespace

// An exception from add goes on to the caller here, while storeUploads turns each failure into an
// answer.
HttpResponse storeUpload(const NewResult& proven, ResultStore& store, StoredReplays& stored) {
    return answerToAdded(proven, store.add(proven), store, stored);
}

std::vector<HttpResponse> storeUploads(const std::vector<NewResult>& proven, ResultStore& store,
                                       StoredReplays& stored) {
    // Outcome i must belong to upload i, since the loop pairs them by index alone.
    std::vector<ResultStore::Outcome> outcomes = store.addAll(proven);
    std::vector<HttpResponse> answers;
    answers.reserve(proven.size());
    for (std::size_t i = 0; i < proven.size(); ++i) {
        if (const auto* added = std::get_if<Added>(&outcomes[i]))
            answers.push_back(answerToAdded(proven[i], *added, store, stored));
        else
            answers.push_back(answerToFailure(std::get<std::exception_ptr>(outcomes[i])));
    }
    return answers;
}

HttpResponse verifyAndStoreUpload(const HttpRequest& request, ResultStore& store,
                                  UploadGuards& guards) {
    VerifiedUpload verified = verifyUpload(request, store, guards);
    if (const auto* answer = std::get_if<HttpResponse>(&verified))
        return *answer;
    return storeUpload(std::get<NewResult>(verified), store, guards.stored);
}

HttpResponse handleUpload(const HttpRequest& request, ResultStore& store, UploadGuards& guards) {
    if (std::optional<HttpResponse> refusal = refuseUploadEarly(request, guards))
        return *refusal;
    return verifyAndStoreUpload(request, store, guards);
}

} // namespace plimtok::server
