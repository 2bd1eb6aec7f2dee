// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ForwardedFor.h"

#include <QtGlobal>

#include <optional>

namespace plimtok::server {

// Every limit the server enforces, each an option of the same name.
struct ServerLimits {
    // A body over this is answered 413 before it is read whole.
    qint64 maxBodyBytes = 1 << 20;
    int maxConnectionsPerAddress = 64;
    int maxConnections = 1024;
    // A request not finished in this many seconds is dropped.
    int requestTimeoutSeconds = 10;
    int uploadsPerMinute = 30;
    // Verifications at once; zero: one per core.
    int verifiers = 0;
    // Uploads waiting for a verifier; beyond it 503.
    int verificationQueue = 64;
    // Commits of proven uploads in flight at once, each writer with its own
    // connection; a verifier hands its upload over and takes the next.
    // Zero: 32 on PostgreSQL, 1 on SQLite, which writes one at a time.
    int writers = 0;
    // How long a page of the table read once is answered to others as it
    // is, in milliseconds; zero reads every page anew. This process's own
    // commits and withdrawals drop the pages at once.
    int pageCacheMs = 1000;
    // Milliseconds of verification one address may use a minute.
    qint64 verificationMsPerMinute = 20'000;
    // The reverse proxy whose X-Forwarded-For names the client the limits
    // count; none: every peer is the client itself.
    std::optional<IpAddress> trustedProxy;
};

} // namespace plimtok::server
