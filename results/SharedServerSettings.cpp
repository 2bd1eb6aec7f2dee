// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedServerSettings.h"

#include "PlayerKeyFile.h"

#include <QSettings>

namespace plimtok {

namespace {

// Keeps the shared table's address and the record of sent replays in one INI file, opening a
// QSettings on fileName_ for each call, so the object itself caches no setting. Sent replays are
// keyed by server and hash, so wasSent() finds an entry only if its URL encodes exactly like the
// one noteSent() was given. serverUrl() gives typed addresses one form, which keeps those keys
// alike.
constexpr QLatin1String ServerKey("server/address");

// One group per server, so a result sent to one is still unsent to another.
QString sentKey(const QUrl& server, const QByteArray& replayHash) {
    // The URL goes in as hex because its slashes would otherwise split the QSettings key into
    // further groups.
    return QStringLiteral("sent-%1/%2")
        .arg(QString::fromLatin1(server.toString(QUrl::FullyEncoded).toUtf8().toHex()),
             QString::fromLatin1(replayHash));
}

} // namespace

SharedServerSettings::SharedServerSettings()
    : fileName_(playerConfigFolder() + QStringLiteral("/plimtok-results.conf")) {}

QString SharedServerSettings::serverAddress() const {
    return QSettings(fileName_, QSettings::IniFormat).value(ServerKey).toString();
}

void SharedServerSettings::setServerAddress(const QString& address) {
    QSettings settings(fileName_, QSettings::IniFormat);
    settings.setValue(ServerKey, address);
}

bool SharedServerSettings::wasSent(const QUrl& server, const QByteArray& replayHash) const {
    return QSettings(fileName_, QSettings::IniFormat).contains(sentKey(server, replayHash));
}

void SharedServerSettings::noteSent(const QUrl& server, const QByteArray& replayHash, qint64 id) {
    QSettings settings(fileName_, QSettings::IniFormat);
    settings.setValue(sentKey(server, replayHash), id);
}

std::optional<QUrl> serverUrl(const QString& address) {
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    QString path = url.path();
    // A path of /rating// becomes /rating and a lone / becomes empty.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path);
    return url;
}

} // namespace plimtok
