// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class HttpRequest;
class ResultStore;

// GET /?order=score|level|date&name=TEXT&page=N: the table as a web page,
// 50 a page, sorted by the column headers' links, searched by a plain form.
HttpResponse showTablePage(const HttpRequest& request, ResultStore& store);

} // namespace plimtok::server
