// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds of the upload fuzzer (fuzz/UploadFuzzer.cpp says what
// its inputs hold) into a folder:
//   MakeUploadSeeds fuzz/corpus/UploadFuzzer
// Run it again after changing it, and commit what it writes.
#include "PlayedReplay.h"
#include "SigningKey.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace plimtok::test;

namespace {

// The fuzzer's first byte: how the body is signed.
constexpr char SignedByFirstKey = 0x01;
constexpr char SignedBySecondKey = 0x02;
constexpr char NeitherHeader = 0x0c;

std::string signedBody(char how, const std::string& body) {
    return std::string{how, 0, 0} + body;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: MakeUploadSeeds FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    PlayPlan plan;
    plan.milliseconds = 10'000;
    plan.name = "Сид";
    plan.seed = 7;
    const std::string tenSeconds = playedReplay(plan);
    plan.milliseconds = 60'000;
    plan.level = 3;
    plan.name = "Вася";
    plan.seed = 8;
    const std::string aMinute = playedReplay(plan);

    write("signed-10s", signedBody(SignedByFirstKey, tenSeconds));
    write("signed-60s-level3", signedBody(SignedByFirstKey, aMinute));
    write("second-key-same-name", signedBody(SignedBySecondKey, tenSeconds));
    write("signed-cut-short",
          signedBody(SignedByFirstKey, tenSeconds.substr(0, tenSeconds.size() / 2)));
    write("no-headers", signedBody(NeitherHeader, tenSeconds));
    // Headers as a client sends them, signed over other bytes.
    const SigningKey other = SigningKey::fromNumber(3);
    const std::string key = other.publicKeyBase64();
    const std::string signature = other.signatureBase64("other bytes");
    write("raw-headers-wrong-signature",
          std::string{0, static_cast<char>(key.size()), static_cast<char>(signature.size())} + key +
              signature + tenSeconds);
    return 0;
}
