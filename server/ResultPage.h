// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class ResultStore;

// GET /results/ID: one result, the length of its recording and a link that
// downloads its replay.
HttpResponse showResultPage(const QByteArray& id, ResultStore& store);

} // namespace plimtok::server
