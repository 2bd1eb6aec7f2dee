// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class HttpRequest;
class ResultStore;

// One result: GET /api/results/ID, GET /api/results/ID/replay, and
// DELETE /api/results/ID signed by the key that sent it over "delete ID".
HttpResponse showResult(const HttpRequest& request, const QByteArray& id, ResultStore& store);
HttpResponse sendReplay(const HttpRequest& request, const QByteArray& id, ResultStore& store);
HttpResponse withdrawResult(const HttpRequest& request, const QByteArray& id, ResultStore& store);

} // namespace plimtok::server
