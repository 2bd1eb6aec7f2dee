// SPDX-License-Identifier: GPL-3.0-or-later
#include "SigningKey.h"

#include <sodium.h>

#include <stdexcept>

namespace plimtok::test {

namespace {

// Derives key pairs from plain numbers through libsodium and turns the public key, signatures and
// digests into text. The library is made ready before a key is derived and again before base64
// encoding; repeating that is harmless, since sodium_init returns 1 once it is done. Signing and
// fingerprinting rely on fromNumber having done it.
void prepareSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be made ready");
}

} // namespace

SigningKey SigningKey::fromNumber(std::uint64_t number) {
    prepareSodium();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    // The number goes in lowest byte first and the rest of the seed stays zero: 258 gives the
    // bytes 2, 1 and then zeros.
    for (std::size_t i = 0; i < sizeof number; ++i)
        seed[i] = static_cast<unsigned char>(number >> (8 * i));
    SigningKey key;
    crypto_sign_seed_keypair(key.publicKey_.data(), key.secretKey_.data(), seed.data());
    return key;
}

std::string SigningKey::publicKeyBase64() const {
    return base64({reinterpret_cast<const char*>(publicKey_.data()), publicKey_.size()});
}

std::string SigningKey::signatureBase64(std::string_view message) const {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey_.data());
    return base64({reinterpret_cast<const char*>(signature.data()), signature.size()});
}

std::string SigningKey::fingerprint() const {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), publicKey_.data(), publicKey_.size());
    std::string hex(16, '\0');
    // Eight bytes make 16 digits and a terminating zero, so sodium needs room for 17; the zero
    // lands on the string's own terminator.
    sodium_bin2hex(hex.data(), hex.size() + 1, digest.data(), 8);
    return hex;
}

std::string base64(std::string_view bytes) {
    prepareSodium();
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length counts a terminating zero: 32 bytes need 44 characters, so 45 here.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

} // namespace plimtok::test
