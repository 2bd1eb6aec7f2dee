// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnownOwners.h"

namespace plimtok::server {

// Two hash lookups, filled together by learn(), answer from memory who a key or name belongs to;
// an empty optional means only that it is not remembered here, not that it is unclaimed.
std::optional<qint64> KnownOwners::playerOf(const QByteArray& publicKey) const {
    const auto found = playerByKey_.constFind(publicKey);
    if (found == playerByKey_.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<qint64> KnownOwners::ownerOf(const QString& name) const {
    const auto found = ownerByName_.constFind(name);
    if (found == ownerByName_.constEnd())
        return std::nullopt;
    return *found;
}

void KnownOwners::learn(const QByteArray& publicKey, qint64 player, const QString& name,
                        qint64 owner) {
    // Checked before inserting, so neither table exceeds MostKept; at the limit, even relearning a
    // known pair empties both.
    if (playerByKey_.size() >= MostKept || ownerByName_.size() >= MostKept)
        forget();
    playerByKey_.insert(publicKey, player);
    ownerByName_.insert(name, owner);
}

void KnownOwners::forget() {
    playerByKey_.clear();
    ownerByName_.clear();
}

} // namespace plimtok::server
