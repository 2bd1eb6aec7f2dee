// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFileName.h"

#include "Fnv1a.h"

#include <cstdio>

namespace plimtok {

// Names a replay after the hash of its line's text, so the same line leads to the same file when
// writing and when looking it up. The hash is padded to 16 hex digits.
std::string replayFileName(std::string_view line) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hashOf(line)));
    return std::string(hex) + std::string(ReplayExtension);
}

std::string replayPathIn(const std::string& folder, std::string_view line) {
    return folder + "/" + replayFileName(line);
}

bool namedAsReplay(std::string_view fileName) {
    return fileName.size() > ReplayExtension.size() && fileName.ends_with(ReplayExtension);
}

} // namespace plimtok
