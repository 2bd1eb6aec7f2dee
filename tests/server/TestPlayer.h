// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SigningKey.h"

#include <QByteArray>

#include <utility>
#include <vector>

namespace plimtok::test {

// The shared SigningKey of the uploads' tests, in the Qt types the server's
// tests compare: the key, a signature, the two headers, the fingerprint.
class TestPlayer {
  public:
    explicit TestPlayer(int number) : key_(SigningKey::fromNumber(number)) {}

    QByteArray publicKey() const;
    QByteArray sign(const QByteArray& message) const;
    // X-Plimtok-Key and X-Plimtok-Signature over the message.
    std::vector<std::pair<QByteArray, QByteArray>> headersFor(const QByteArray& message) const;
    QByteArray fingerprint() const;

  private:
    SigningKey key_;
};

} // namespace plimtok::test
