// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plimtok {

// A player's Ed25519 key pair (libsodium), the one identity the results
// server knows, and the two header values an upload or a withdrawal carries.
// The server checks them with crypto_sign_verify_detached over the same
// bytes, so the results window and the tests sign through this one class.
class SigningKey {
  public:
    static constexpr std::size_t SeedBytes = 32;

    // A new key from the system's randomness.
    static SigningKey generate();
    // The key a seed of SeedBytes bytes makes, or nothing for another size.
    static std::optional<SigningKey> fromSeed(std::string_view seed);
    // The same number gives the same key, so tests and runs can repeat.
    static SigningKey fromNumber(std::uint64_t number);

    // The seed the whole key is made from: the secret to keep.
    std::string seed() const;
    // X-Plimtok-Key: standard base64 of the 32-byte public key.
    std::string publicKeyBase64() const;
    // X-Plimtok-Signature: standard base64 of the 64-byte detached signature.
    std::string signatureBase64(std::string_view message) const;
    // The first 8 bytes of the public key's SHA-256, as 16 hex digits.
    std::string fingerprint() const;

  private:
    static SigningKey fromSeedBytes(const unsigned char* seed);

    std::array<unsigned char, 32> publicKey_{};
    std::array<unsigned char, 64> secretKey_{};
};

// Standard base64 (with padding) of some bytes.
std::string base64(std::string_view bytes);

// The text a withdrawal of result `id` signs, as the server checks it.
std::string withdrawalMessage(std::int64_t id);

} // namespace plimtok
