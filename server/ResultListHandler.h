// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class HttpRequest;
class ResultStore;

// GET /api/results?order=score|level|date&name=TEXT&page=N: 50 a page, best
// first for score and level, newest received first for date; `name` keeps
// the names that contain the text, in any case.
HttpResponse listResults(const HttpRequest& request, ResultStore& store);

} // namespace plimtok::server
