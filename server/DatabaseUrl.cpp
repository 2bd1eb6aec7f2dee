// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseUrl.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace plimtok::server {

namespace {
[[noreturn]] void refuse(const QString& sentence) {
    throw std::invalid_argument(sentence.toStdString());
}
} // namespace

DatabaseUrl DatabaseUrl::parse(const QString& url) {
    DatabaseUrl parsed;
    if (url.startsWith("sqlite:")) {
        parsed.sqlitePath = url.mid(int(std::char_traits<char>::length("sqlite:")));
        if (parsed.sqlitePath.isEmpty())
            refuse("The database URL sqlite: names no file.");
        return parsed;
    }
    if (!url.startsWith("postgresql://") && !url.startsWith("postgres://"))
        refuse("The database URL must begin with sqlite: or postgresql://.");
    const QUrl read(url, QUrl::StrictMode);
    if (!read.isValid())
        refuse("The database URL is not a valid postgresql:// URL.");
    parsed.kind = Kind::Postgres;
    parsed.host = read.host();
    parsed.port = read.port();
    parsed.user = read.userName();
    parsed.password = read.password();
    parsed.databaseName = read.path().mid(1);
    const QUrlQuery query(read);
    if (query.hasQueryItem("host"))
        parsed.host = query.queryItemValue("host", QUrl::FullyDecoded);
    if (query.hasQueryItem("port"))
        parsed.port = query.queryItemValue("port").toInt();
    if (query.hasQueryItem("options")) {
        parsed.options = query.queryItemValue("options", QUrl::FullyDecoded);
        // Qt hands libpq its connection options split at semicolons.
        if (parsed.options.contains(';'))
            refuse("The database URL's options may not hold a semicolon.");
    }
    return parsed;
}

QString DatabaseUrl::shown() const {
    if (kind == Kind::Sqlite)
        return "sqlite:" + sqlitePath;
    QString text = "postgresql://";
    if (!user.isEmpty())
        text += user + (password.isEmpty() ? "@" : ":***@");
    if (!host.isEmpty() && !host.startsWith('/'))
        text += host;
    if (port > 0)
        text += ":" + QString::number(port);
    text += "/" + databaseName;
    if (host.startsWith('/'))
        text += "?host=" + host;
    if (!options.isEmpty())
        text += (host.startsWith('/') ? "&options=" : "?options=") + options;
    return text;
}

QString defaultDatabaseUrl() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + "/.local/share";
    return "sqlite:" + dataHome + "/plimtok/server.sqlite";
}

} // namespace plimtok::server
