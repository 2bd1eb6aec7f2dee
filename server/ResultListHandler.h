// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"
#include "ResultStore.h"

#include <vector>

namespace plimtok::server {

class HttpRequest;
struct TableQuery;

// GET /api/results?order=score|level|date&name=TEXT&page=N: 50 a page, best
// first for score and level, newest received first for date; `name` keeps
// the names that contain the text, in any case.
HttpResponse listResults(const HttpRequest& request, ResultStore& store);

// The answer's JSON for one page of results: {"name", "order", "page",
// "pageSize", "results": [...]}.
QByteArray resultListJson(const TableQuery& query, const std::vector<StoredResult>& results);

} // namespace plimtok::server
