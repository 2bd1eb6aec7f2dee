// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok {

// The file a save of `fileName` reads and replaces: the name itself, or
// where its symbolic links lead. A link is followed only when it belongs to
// the player or to root, or when the folder it sits in cannot be written by
// anyone else; a link another user could have planted raises "Cannot open
// file <fileName>", so a save never rewrites a file someone else pointed it
// at. This is the kernel's rule for sticky world-writable folders, applied to
// every folder.
std::string ResolveRatingFile(const std::string& fileName);

// The folder a path names its file in: "." for a bare name.
std::string FolderOf(const std::string& path);

} // namespace plimtok
