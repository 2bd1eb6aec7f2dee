// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace plimtok {

// The results window's own settings, plimtok-results.conf in the player's
// config folder: the shared table's server, named by the player, and which
// replays were sent to it. Nothing goes to any server until one is named.
class SharedServerSettings {
  public:
    SharedServerSettings();
    explicit SharedServerSettings(const QString& fileName) : fileName_(fileName) {}

    // The server the player named, empty until then.
    QString serverAddress() const;
    void setServerAddress(const QString& address);

    // Whether the replay with this SHA-256 (hex) was accepted by `server`.
    bool wasSent(const QUrl& server, const QByteArray& replayHash) const;
    void noteSent(const QUrl& server, const QByteArray& replayHash, qint64 id);

    const QString& fileName() const { return fileName_; }

  private:
    QString fileName_;
};

// The address typed by the player as the server's URL: http or https, a
// host, nothing after the path; nothing for anything else.
std::optional<QUrl> serverUrl(const QString& address);

} // namespace plimtok
