// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

#include <optional>

namespace plimtok::server {

class HttpRequest;
class ResultStore;
struct UploadGuards;

// POST /api/replays: a signed replay, played by the server to its save and
// recorded as what the rules held there.

// The refusals that need neither the store nor the rules (too many uploads,
// a missing or wrong signature); the server answers them before an upload
// waits for a verifier.
std::optional<HttpResponse> refuseUploadEarly(const HttpRequest& request, UploadGuards& guards);

// The rest of the way: the same replay again, the verification budget, the
// play, and the commit before the answer.
HttpResponse verifyAndStoreUpload(const HttpRequest& request, ResultStore& store,
                                  UploadGuards& guards);

// The whole path from body and headers to the verdict, both halves in turn:
// what a fuzzer or a benchmark drives without a socket.
HttpResponse handleUpload(const HttpRequest& request, ResultStore& store, UploadGuards& guards);

} // namespace plimtok::server
