// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok::test {

// Moves the current folder onto a disk of its own, a tmpfs of `kilobytes`
// mounted over it in a mount namespace of this process alone, so nothing
// outside sees it and it vanishes when the process ends. The folder's files
// are carried over. Needs root (or CAP_SYS_ADMIN); returns why not, or an
// empty string on success.
std::string MoveOntoSmallDisk(long kilobytes);

// Fills the disk until it refuses another byte. The filler file is "filler".
bool FillDisk();

} // namespace plimtok::test
