// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace plimtok::server {

class HttpRequest;

// A player: an Ed25519 public key, the only identity the table knows.
struct PlayerKey {
    static constexpr qsizetype KeyBytes = 32;
    static constexpr qsizetype SignatureBytes = 64;

    QByteArray publicKey;

    // The first 8 bytes of the key's SHA-256, as 16 lowercase hex digits.
    QString fingerprint() const;
    bool verifies(const QByteArray& signature, const QByteArray& message) const;
};

// The key and signature of a request, or the sentence that says which is
// missing or malformed (the caller answers 401 with it).
struct SignedBy {
    std::optional<PlayerKey> key;
    QByteArray signature;
    QString refusal;
};
SignedBy readSignature(const HttpRequest& request);

// A fingerprint as a client wrote it, in either case, as the table keeps it
// (16 lowercase hex digits); nothing for any other text.
std::optional<QString> readFingerprint(const QByteArray& text);

// The most results of one player a page or an answer lists: the newest;
// older ones are in the table.
inline constexpr int MostResultsOfAPlayer = 500;

// The SHA-256 of some bytes as 64 lowercase hex digits.
QByteArray sha256Hex(const QByteArray& bytes);

// Makes libsodium ready; safe to call from any thread, any number of times.
void prepareCrypto();

} // namespace plimtok::server
