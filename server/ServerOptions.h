// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RequestLog.h"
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
    LogLevel logLevel = LogLevel::Info;

    // Instead of serving: what the administrator asked for once.
    enum class Task { Serve, CheckDatabase, Export, Import };
    Task task = Task::Serve;
    // The file of --export or --import.
    QString taskFile;

    // Throws std::invalid_argument with one sentence for a bad option.
    // --help prints the usage and sets helpShown.
    static ServerOptions parse(const QStringList& arguments);
    bool helpShown = false;
};

} // namespace plimtok::server
