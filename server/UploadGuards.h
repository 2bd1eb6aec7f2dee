// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MinuteLedger.h"
#include "ServerLimits.h"

namespace plimtok::server {

// The per-address limits of uploads: how many a minute, and how much
// verification time a minute. Shared by every thread.
struct UploadGuards {
    explicit UploadGuards(const ServerLimits& limits)
        : uploads(limits.uploadsPerMinute), verificationMs(limits.verificationMsPerMinute) {}

    MinuteLedger uploads;
    MinuteLedger verificationMs;
};

} // namespace plimtok::server
