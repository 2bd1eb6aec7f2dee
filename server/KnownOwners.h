// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace plimtok::server {

// What a writer has seen committed about the players: a key's player and a
// name's owner. Neither ever changes once committed (no player or name is
// deleted, and a name never passes to another player), so an upload whose
// key and name are both known needs no statement to look them up or claim
// them. One writer's own, forgotten with its connection; at most MostKept
// of each, all forgotten at once beyond.
class KnownOwners {
  public:
    static constexpr qsizetype MostKept = 100'000;

    std::optional<qint64> playerOf(const QByteArray& publicKey) const;
    std::optional<qint64> ownerOf(const QString& name) const;
    void learn(const QByteArray& publicKey, qint64 player, const QString& name, qint64 owner);
    void forget();

  private:
    QHash<QByteArray, qint64> playerByKey_;
    QHash<QString, qint64> ownerByName_;
};

} // namespace plimtok::server
