// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlayedReplay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plimtok::test {

// One POST /api/replays as the results window sends it.
struct SignedUpload {
    // The replay file's bytes.
    std::string body;
    // The X-Plimtok-Key and X-Plimtok-Signature header values.
    std::string key;
    std::string signature;
    // The key's number (SigningKey::fromNumber) and its fingerprint.
    std::uint64_t player = 0;
    std::string fingerprint;
};

struct UploadsPlan {
    int count = 1;
    // Upload i is sent by player i % players, each under its own name
    // ("Нагрузка" and the player's number), so no name is taken twice.
    int players = 1;
    // Each upload's play; its seed is this seed plus the upload's number.
    PlayPlan play;
    // Threads that play the replays (they take a fraction of a millisecond
    // per minute of play each).
    int threads = 1;
};

// `count` distinct replays, each played by the rules and signed by its player.
std::vector<SignedUpload> makeSignedUploads(const UploadsPlan& plan);

} // namespace plimtok::test
