// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedServerSettings.h"
#include "SigningKey.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace plimtok {

class SharedServer;

// What the results window needs to reach the shared table: the server the
// player named (asked for once, in a small dialog, and kept in the
// settings) and the player's key, made on the first send.
class SharedTableAccess : public QObject {
    Q_OBJECT
  public:
    explicit SharedTableAccess(QObject* parent = nullptr);
    SharedTableAccess(const SharedServerSettings& settings, const QString& keyFileName,
                      QObject* parent = nullptr);

    // The server named in the settings, or nothing before the player names one.
    SharedServer* server();
    // The server, after asking the player for its address the first time;
    // nothing when the player declines.
    SharedServer* askForServer(QWidget* parent);

    // The player's key, made the first time; throws std::runtime_error with
    // the sentence when the key file is refused.
    SigningKey key();
    // The fingerprint of the key the player has, if any; looking makes none.
    std::optional<QString> ownFingerprint();

    SharedServerSettings& settings() { return settings_; }
    // --server: this server for this run, whatever the settings name.
    void setServerOverride(const QUrl& server);

  signals:
    void serverChanged();

  private:
    SharedServerSettings settings_;
    QString keyFileName_;
    SharedServer* server_ = nullptr;
};

} // namespace plimtok
