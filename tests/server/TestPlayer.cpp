// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPlayer.h"

#include <string>

namespace plimtok::test {

namespace {
// Turns the output of a numbered test key into byte arrays. Keys and signatures come as base64
// text and are decoded to raw bytes; headersFor encodes those bytes again for the headers.
QByteArray bytesOf(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}
} // namespace

QByteArray TestPlayer::publicKey() const {
    return QByteArray::fromBase64(bytesOf(key_.publicKeyBase64()));
}

QByteArray TestPlayer::sign(const QByteArray& message) const {
    // The view is given its size, so a message with zero bytes inside is passed whole.
    return QByteArray::fromBase64(bytesOf(key_.signatureBase64(
        std::string_view(message.constData(), static_cast<std::size_t>(message.size())))));
}

std::vector<std::pair<QByteArray, QByteArray>>
TestPlayer::headersFor(const QByteArray& message) const {
    return {{"X-Plimtok-Key", publicKey().toBase64()},
            {"X-Plimtok-Signature", sign(message).toBase64()}};
}

QByteArray TestPlayer::fingerprint() const {
    return bytesOf(key_.fingerprint());
}

} // namespace plimtok::test
