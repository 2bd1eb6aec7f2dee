// SPDX-License-Identifier: GPL-3.0-or-later
// Plays and signs one replay a name and sends each to a results server on
// this machine: the browser test's way of filling the table through the API
// as the results window would. Usage:
//   SendNamedUploads http://127.0.0.1:PORT NAME...
// Name i is played at level 1 + i % 30 for 1 + i % 4 minutes, and signed by
// key i + 1 (so no two names share a key). Prints, a line each, the name's
// HTTP status and the server's answer; exits non-zero when any was refused.
#include "PlayedReplay.h"
#include "SignedUploads.h"
#include "SigningKey.h"
#include "UploadClient.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    using namespace plimtok;
    using namespace plimtok::test;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s http://127.0.0.1:PORT NAME...\n", argv[0]);
        return 2;
    }
    try {
        const auto [address, port] = loopbackAddressOf(argv[1]);
        HttpConnection connection(address, port);
        bool allAccepted = true;
        for (int i = 0; i + 2 < argc; ++i) {
            PlayPlan plan;
            plan.seed = 1000 + static_cast<unsigned>(i);
            plan.level = static_cast<std::uint8_t>(1 + i % 30);
            plan.milliseconds = static_cast<std::uint32_t>(60'000 * (1 + i % 4));
            plan.name = argv[i + 2];
            const SigningKey key = SigningKey::fromNumber(static_cast<std::uint64_t>(i) + 1);
            SignedUpload upload;
            upload.body = playedReplay(plan);
            upload.key = key.publicKeyBase64();
            upload.signature = key.signatureBase64(upload.body);
            const HttpAnswer answer = connection.send(upload);
            std::printf("%d %s\n", answer.status, answer.body.c_str());
            allAccepted = allAccepted && answer.status == 201;
        }
        return allAccepted ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 2;
    }
}
