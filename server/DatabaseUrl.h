// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok::server {

// Where the results are kept: "sqlite:PATH" or "postgresql://USER:PASSWORD@HOST:PORT/NAME"
// (a "host" query item names a socket folder, as libpq reads it; "port" and
// "options" are read too). Parts the
// URL leaves out are left to libpq: its environment and password file.
struct DatabaseUrl {
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString sqlitePath;
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString databaseName;
    // libpq's "options" item, e.g. -csearch_path=NAME.
    QString options;

    // Throws std::invalid_argument with one sentence for a URL it cannot read.
    static DatabaseUrl parse(const QString& url);
    // The URL without its password, for messages and logs.
    QString shown() const;
};

// $XDG_DATA_HOME/plimtok/server.sqlite (or ~/.local/share/plimtok/...).
QString defaultDatabaseUrl();

} // namespace plimtok::server
