// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

namespace plimtok::test {

// A player's Ed25519 key pair made from a number, so that runs repeat, and
// the two headers a request signed by it carries.
class TestPlayer {
  public:
    explicit TestPlayer(int number);

    const QByteArray& publicKey() const { return publicKey_; }
    QByteArray sign(const QByteArray& message) const;
    // X-Plimtok-Key and X-Plimtok-Signature over the message.
    std::vector<std::pair<QByteArray, QByteArray>> headersFor(const QByteArray& message) const;
    // 16 hex digits, worked out here on its own from the key.
    QByteArray fingerprint() const;

  private:
    QByteArray publicKey_;
    QByteArray secretKey_;
};

} // namespace plimtok::test
