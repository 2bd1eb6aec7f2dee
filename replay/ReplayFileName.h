// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace plimtok {

// How every replay file's name ends.
inline constexpr std::string_view ReplayExtension = ".plimtok-replay";

// The file name of the replay of a line: a hash of its text.
std::string replayFileName(std::string_view line);

// Where the replay of a line lies in a replay folder.
std::string replayPathIn(const std::string& folder, std::string_view line);

// Whether a folder entry is named as a replay is.
bool namedAsReplay(std::string_view fileName);

} // namespace plimtok
