// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class ResultStore;

// GET /api/players/FINGERPRINT: the names that key owns and its results.
HttpResponse showPlayer(const QByteArray& fingerprint, ResultStore& store);

} // namespace plimtok::server
