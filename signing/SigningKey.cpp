// SPDX-License-Identifier: GPL-3.0-or-later
#include "SigningKey.h"

#include <sodium.h>

#include <stdexcept>

namespace plimtok {

namespace {

// Makes Ed25519 key pairs from 32-byte seeds and gives out base64 keys, signatures and
// fingerprints through libsodium. Keys from randomness, a stored seed or a number all go through
// fromSeedBytes, so equal seeds give equal pairs. sodium_init may run again: it returns 1 once
// done, and a negative result alone is failure.
void prepareSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be made ready");
}

} // namespace

// fromSeed checks against SeedBytes while the arrays here use sodium's constant; the build stops
// if they differ.
static_assert(SigningKey::SeedBytes == crypto_sign_SEEDBYTES);

SigningKey SigningKey::fromSeedBytes(const unsigned char* seed) {
    prepareSodium();
    SigningKey key;
    crypto_sign_seed_keypair(key.publicKey_.data(), key.secretKey_.data(), seed);
    return key;
}

SigningKey SigningKey::generate() {
    prepareSodium();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    randombytes_buf(seed.data(), seed.size());
    SigningKey key = fromSeedBytes(seed.data());
    // sodium_memzero is not optimised away, as a plain memset of a dying array could be.
    sodium_memzero(seed.data(), seed.size());
    return key;
}

std::optional<SigningKey> SigningKey::fromSeed(std::string_view seed) {
    // fromSeedBytes gets a bare pointer and reads 32 bytes from it, so the length must be checked
    // here.
    if (seed.size() != SeedBytes)
        return std::nullopt;
    return fromSeedBytes(reinterpret_cast<const unsigned char*>(seed.data()));
}

SigningKey SigningKey::fromNumber(std::uint64_t number) {
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    // Lowest byte first on any machine: 258 gives 2, 1, then zeros.
    for (std::size_t i = 0; i < sizeof number; ++i)
        seed[i] = static_cast<unsigned char>(number >> (8 * i));
    return fromSeedBytes(seed.data());
}

std::string SigningKey::seed() const {
    std::string seed(crypto_sign_SEEDBYTES, '\0');
    crypto_sign_ed25519_sk_to_seed(reinterpret_cast<unsigned char*>(seed.data()),
                                   secretKey_.data());
    return seed;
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
    // Eight bytes make 16 digits and a terminating zero, which lands on the string's own
    // terminator.
    sodium_bin2hex(hex.data(), hex.size() + 1, digest.data(), 8);
    return hex;
}

std::string base64(std::string_view bytes) {
    prepareSodium();
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length counts the terminating zero: 32 bytes give 45, trimmed to 44 below.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

std::string withdrawalMessage(std::int64_t id) {
    return "delete " + std::to_string(id);
}

} // namespace plimtok
