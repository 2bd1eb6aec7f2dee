// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plimtok::test {

// A player's Ed25519 key pair, as the results window makes one, and the two
// header values an upload or a withdrawal carries.
class SigningKey {
  public:
    // The same number gives the same key, so tests and runs can repeat.
    static SigningKey fromNumber(std::uint64_t number);

    // X-Plimtok-Key: standard base64 of the 32-byte public key.
    std::string publicKeyBase64() const;
    // X-Plimtok-Signature: standard base64 of the 64-byte detached signature.
    std::string signatureBase64(std::string_view message) const;
    // The first 8 bytes of the public key's SHA-256, as 16 hex digits.
    std::string fingerprint() const;

  private:
    std::array<unsigned char, 32> publicKey_{};
    std::array<unsigned char, 64> secretKey_{};
};

// Standard base64 (with padding) of some bytes.
std::string base64(std::string_view bytes);

} // namespace plimtok::test
