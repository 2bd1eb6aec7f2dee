// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpResponse.h"

namespace plimtok::server {

class ResultStore;

// GET /players/FINGERPRINT: the names a player's key owns and its results,
// newest first.
HttpResponse showPlayerPage(const QByteArray& fingerprint, ResultStore& store);

} // namespace plimtok::server
