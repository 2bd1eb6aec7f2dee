// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok::errors {

// The platform's own words for file failures, shown as they stand.
inline constexpr const char* FailedToLoadStream = "Failed to Load Stream";
inline constexpr const char* FailedToSaveStream = "Failed to Save Stream";

inline std::string CannotOpenFile(const std::string& fileName) {
    return "Cannot open file " + fileName;
}
inline std::string CannotCreateFile(const std::string& fileName) {
    return "Cannot create file " + fileName;
}

} // namespace plimtok::errors
