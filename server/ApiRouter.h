// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

#include <exception>
#include <functional>

namespace plimtok::server {

class HttpRequest;
class ResultStore;
struct UploadGuards;

// An upload costs a verification and waits for a verifier; everything else
// is a read of the store.
bool isUpload(const HttpRequest& request);
// DELETE /api/results/ID: answered 200, a result left the table.
bool isWithdrawal(const HttpRequest& request);

// Every route of the API, uploads included, from request to answer.
HttpResponse handleRequest(const HttpRequest& request, ResultStore& store, UploadGuards& guards);

// The answer a handler makes, or 503 with Retry-After when the database is
// away and 500 for anything else that went wrong, said in one sentence.
HttpResponse answerGuarded(const std::function<HttpResponse()>& handler);
// The same answer to a failure already caught, for work that answers in
// more than one step.
HttpResponse answerToFailure(const std::exception_ptr& failure);

} // namespace plimtok::server
