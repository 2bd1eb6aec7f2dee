// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"
#include "ResultStore.h"

#include <optional>
#include <variant>
#include <vector>

namespace plimtok::server {

class HttpRequest;
class StoredReplays;
struct UploadGuards;

// POST /api/replays: a signed replay, played by the server to its save and
// recorded as what the rules held there.

// The refusals that need neither the store nor the rules (too many uploads,
// a missing or wrong signature); the server answers them before an upload
// waits for a verifier.
std::optional<HttpResponse> refuseUploadEarly(const HttpRequest& request, UploadGuards& guards);

// What a verifier leaves: the answer already (the verification budget
// spent, a replay that proves nothing), or a proven result still to be
// committed.
using VerifiedUpload = std::variant<HttpResponse, NewResult>;

// The first part, a writer's: the answer to a replay sent before (its result
// again, or the name taken when another key sent it), looked up by the hash
// of the body; nothing when it is new. Only a replay the server remembers
// stored is looked up (StoredReplays); the caller may ask stored itself
// first, to send any other straight to a verifier.
std::optional<HttpResponse> answerSentBefore(const HttpRequest& request,
                                             const QByteArray& replayHash, ResultStore& store,
                                             StoredReplays& stored);

// The verifier's part, no database work: the verification budget and the
// play.
VerifiedUpload playUpload(const HttpRequest& request, const QByteArray& replayHash,
                          UploadGuards& guards);

// The look-up and the play one after the other on one store.
VerifiedUpload verifyUpload(const HttpRequest& request, ResultStore& store, UploadGuards& guards);

// The writer's part: the commit, and the answer made only after it.
HttpResponse storeUpload(const NewResult& proven, ResultStore& store, StoredReplays& stored);
// The same for many, committed at once (ResultStore::addAll), each answer in
// the order given: a failure is the answer of each upload it kept from its
// commit, never of one committed.
std::vector<HttpResponse> storeUploads(const std::vector<NewResult>& proven, ResultStore& store,
                                       StoredReplays& stored);

// Both parts on one store, one after the other.
HttpResponse verifyAndStoreUpload(const HttpRequest& request, ResultStore& store,
                                  UploadGuards& guards);

// The whole path from body and headers to the verdict, both halves in turn:
// what a fuzzer or a benchmark drives without a socket.
HttpResponse handleUpload(const HttpRequest& request, ResultStore& store, UploadGuards& guards);

} // namespace plimtok::server
