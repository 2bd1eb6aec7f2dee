// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPlayer.h"

#include <QCryptographicHash>

#include <cstring>
#include <sodium.h>

namespace plimtok::test {

TestPlayer::TestPlayer(int number)
    : publicKey_(crypto_sign_PUBLICKEYBYTES, '\0'), secretKey_(crypto_sign_SECRETKEYBYTES, '\0') {
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    std::memcpy(seed.data(), &number, sizeof number);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey_.data()),
                             reinterpret_cast<unsigned char*>(secretKey_.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
}

QByteArray TestPlayer::sign(const QByteArray& message) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey_.constData()));
    return signature;
}

std::vector<std::pair<QByteArray, QByteArray>>
TestPlayer::headersFor(const QByteArray& message) const {
    return {{"X-Plimtok-Key", publicKey_.toBase64()},
            {"X-Plimtok-Signature", sign(message).toBase64()}};
}

QByteArray TestPlayer::fingerprint() const {
    return QCryptographicHash::hash(publicKey_, QCryptographicHash::Sha256).left(8).toHex();
}

} // namespace plimtok::test
