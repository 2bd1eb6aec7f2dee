// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerKey.h"

#include "HttpRequest.h"

#include <sodium.h>
#include <stdexcept>

namespace plimtok::server {

namespace {

// Reads Ed25519 keys and signatures from request headers, checks signatures with libsodium and
// shortens keys to fingerprints. readSignature only decodes and checks sizes: whether the
// signature fits a message is known only after calling verifies on the key it returns.
// readFingerprint brings a client's text to the same lowercase form that fingerprint produces, so
// the two can be compared directly.
constexpr qsizetype FingerprintBytes = 8;

// Without the abort flag Qt skips characters outside the alphabet, and damaged text would decode
// to other bytes. Whitespace around the text is trimmed first, as it would count as such an error.
std::optional<QByteArray> strictBase64(const QByteArray& text) {
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

QByteArray sha256(const QByteArray& bytes) {
    // Sized in advance because libsodium writes straight into this buffer.
    QByteArray digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    return digest;
}

} // namespace

void prepareCrypto() {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

QString PlayerKey::fingerprint() const {
    return QString::fromLatin1(sha256(publicKey).left(FingerprintBytes).toHex());
}

bool PlayerKey::verifies(const QByteArray& signature, const QByteArray& message) const {
    // libsodium gets bare pointers to the key and signature and reads fixed lengths from them, so
    // a shorter array would be read past its end.
    if (publicKey.size() != KeyBytes || signature.size() != SignatureBytes)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

SignedBy readSignature(const HttpRequest& request) {
    const std::optional<QByteArray> keyText = request.header("X-Plimtok-Key");
    const std::optional<QByteArray> signatureText = request.header("X-Plimtok-Signature");
    if (!keyText || !signatureText)
        return {
            std::nullopt, {}, "Нет подписи: нужны заголовки X-Plimtok-Key и X-Plimtok-Signature."};
    const std::optional<QByteArray> key = strictBase64(*keyText);
    if (!key || key->size() != PlayerKey::KeyBytes)
        return {std::nullopt, {}, "X-Plimtok-Key — не ключ Ed25519 в base64 (32 байта)."};
    const std::optional<QByteArray> signature = strictBase64(*signatureText);
    if (!signature || signature->size() != PlayerKey::SignatureBytes)
        return {std::nullopt, {}, "X-Plimtok-Signature — не подпись Ed25519 в base64 (64 байта)."};
    // An empty refusal goes together with a set key; each return above does the reverse.
    return {PlayerKey{*key}, *signature, {}};
}

QByteArray sha256Hex(const QByteArray& bytes) {
    return sha256(bytes).toHex();
}

std::optional<QString> readFingerprint(const QByteArray& text) {
    // Must stay twice FingerprintBytes, as each byte is two hex digits.
    constexpr qsizetype FingerprintDigits = 16;
    const QByteArray lower = text.toLower();
    if (lower.size() != FingerprintDigits)
        return std::nullopt;
    for (const char c : lower)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return QString::fromLatin1(lower);
}

} // namespace plimtok::server
