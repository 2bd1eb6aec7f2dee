// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerLimits.h"

#include <QString>
#include <QStringList>

namespace plimtok::server {

// What the server was told to do, from its command line and, under it, an
// INI file of the same names (--config FILE).
struct ServerOptions {
    QString listen = "127.0.0.1:8080";
    QString databaseUrl;
    QString user;
    ServerLimits limits;

    // Throws std::invalid_argument with one sentence for a bad option.
    // --help prints the usage and sets helpShown.
    static ServerOptions parse(const QStringList& arguments);
    bool helpShown = false;
};

} // namespace plimtok::server
