// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForwardedFor.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace plimtok::server {

std::optional<IpAddress> parseIpAddress(const QString& text) {
    const QByteArray latin = text.trimmed().toLatin1();
    IpAddress address{};
    in_addr v4{};
    if (inet_pton(AF_INET, latin.constData(), &v4) == 1) {
        address[10] = 0xff;
        address[11] = 0xff;
        std::memcpy(address.data() + 12, &v4, 4);
        return address;
    }
    if (inet_pton(AF_INET6, latin.constData(), address.data()) == 1)
        return address;
    return std::nullopt;
}

namespace {

// One spelling per address, so that one client is one key of the limits.
QString shownAddress(const IpAddress& address) {
    char text[INET6_ADDRSTRLEN] = {};
    static constexpr unsigned char Mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(address.data(), Mapped, sizeof Mapped) == 0)
        inet_ntop(AF_INET, address.data() + 12, text, sizeof text);
    else
        inet_ntop(AF_INET6, address.data(), text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

QString clientAddress(const QString& peerAddress, const std::optional<QByteArray>& forwardedFor,
                      const std::optional<IpAddress>& trustedProxy) {
    if (!trustedProxy || !forwardedFor || parseIpAddress(peerAddress) != trustedProxy)
        return peerAddress;
    const QString last = QString::fromLatin1(forwardedFor->split(',').last().trimmed());
    // A proxy that wrote something other than an address is not believed.
    const std::optional<IpAddress> client = parseIpAddress(last);
    if (!client)
        return peerAddress;
    return shownAddress(*client);
}

} // namespace plimtok::server
