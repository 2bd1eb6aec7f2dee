// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok {

// Reads an open file to its end, even if it grows meanwhile, expecting
// about `expectedSize` bytes; more than `limit` bytes raise "Failed to Load
// Stream", and so does a read that fails.
std::string readWholeFile(int fd, long long expectedSize, long long limit);

} // namespace plimtok
