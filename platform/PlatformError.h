// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace plimtok {

// A failure of the platform underneath the rules: a picture or file that
// cannot be read or written, a text that is not a number. Every event entry
// point catches it, shows its message in the error box and goes on, so the
// rest of the handler that raised it is skipped.
class PlatformError : public std::runtime_error {
  public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace plimtok
