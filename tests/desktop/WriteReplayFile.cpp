// SPDX-License-Identifier: GPL-3.0-or-later
// WriteReplayFile FILE: writes a replay the rules played, as the game writes
// one and the shared table's page hands one out, for the scripts that open
// replay files as a desktop does.
#include "PlayedReplay.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    plimtok::test::PlayPlan plan;
    plan.milliseconds = 60'000;
    const std::string bytes = plimtok::test::playedReplay(plan);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? 0 : 1;
}
