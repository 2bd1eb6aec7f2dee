// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignedUploads.h"

#include "SigningKey.h"

#include <algorithm>
#include <thread>

namespace plimtok::test {

// Derives one key per player first, then fills each upload from its index alone: the index picks
// the player and shifts the seed, and the replay played from them is signed as the body. Threads
// share the keys read-only, and each writes its own slots. Fewer than one player or thread counts
// as one, and a negative count gives an empty list.
std::vector<SignedUpload> makeSignedUploads(const UploadsPlan& plan) {
    const int players = std::max(1, plan.players);
    std::vector<SigningKey> keys;
    keys.reserve(static_cast<std::size_t>(players));
    for (int player = 0; player < players; ++player)
        keys.push_back(SigningKey::fromNumber(static_cast<std::uint64_t>(player) + 1));

    std::vector<SignedUpload> uploads(static_cast<std::size_t>(std::max(0, plan.count)));
    auto makeEvery = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < uploads.size(); i += step) {
            const auto player = i % static_cast<std::size_t>(players);
            PlayPlan play = plan.play;
            play.seed = plan.play.seed + static_cast<unsigned>(i);
            play.name = "Нагрузка" + std::to_string(player + 1);
            SignedUpload& upload = uploads[i];
            upload.body = playedReplay(play);
            upload.key = keys[player].publicKeyBase64();
            upload.signature = keys[player].signatureBase64(upload.body);
            upload.player = player + 1;
            upload.fingerprint = keys[player].fingerprint();
        }
    };
    const auto threads = static_cast<std::size_t>(std::max(1, plan.threads));
    std::vector<std::jthread> workers;
    // Each thread strides over the slots, so no lock is needed: with 3 threads, worker 1 takes 1,
    // 4, 7 and the calling thread 0, 3, 6.
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(makeEvery, t, threads);
    makeEvery(0, threads);
    return uploads;
}

} // namespace plimtok::test
