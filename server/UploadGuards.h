// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MinuteLedger.h"
#include "ServerLimits.h"
#include "StoredReplays.h"

namespace plimtok::server {

// What spares the verifiers: the per-address limits of uploads (how many a
// minute, how much verification time a minute) and the replays known to be
// stored, answered from the table rather than played again. Shared by
// every thread.
struct UploadGuards {
    explicit UploadGuards(const ServerLimits& limits)
        : uploads(limits.uploadsPerMinute), verificationMs(limits.verificationMsPerMinute) {}

    MinuteLedger uploads;
    MinuteLedger verificationMs;
    StoredReplays stored;
};

} // namespace plimtok::server
