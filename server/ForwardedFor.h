// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace plimtok::server {

// An IPv4 or IPv6 address as 16 bytes, IPv4 as ::ffff:a.b.c.d, the form an
// IPv4 peer takes on a dual-stack socket.
using IpAddress = std::array<unsigned char, 16>;

// std::nullopt for text that is not an address.
std::optional<IpAddress> parseIpAddress(const QString& text);

// The client's address behind a reverse proxy. Only a peer that is the
// trusted proxy may name another address in X-Forwarded-For, and only the
// last one counts: it is the one the proxy itself saw, where the ones before
// it are whatever the client wrote. From any other peer, or with no proxy
// trusted, the header is ignored, so that no client can choose the address
// its rate limits are counted under.
QString clientAddress(const QString& peerAddress, const std::optional<QByteArray>& forwardedFor,
                      const std::optional<IpAddress>& trustedProxy);

} // namespace plimtok::server
