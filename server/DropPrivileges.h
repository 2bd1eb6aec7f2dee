// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok::server {

// The server never serves as root. Started as root it needs a user to drop
// to, and drops to it for good (groups, group, user); started as anyone
// else it stays who it is. Throws std::runtime_error with one sentence.
void dropPrivileges(const QString& user);

} // namespace plimtok::server
