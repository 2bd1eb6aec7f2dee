// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListenSocket.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace plimtok::server {

namespace {

// Turns an ADDRESS:PORT text into a bound, listening TCP socket, all within the constructor, which
// either completes or throws with nothing left open. The object owns the descriptor and closes it
// on destruction unless release() has handed it on.
constexpr int Backlog = 1024;

[[noreturn]] void refuse(const QString& sentence) {
    throw std::runtime_error(sentence.toStdString());
}

} // namespace

ListenSocket::ListenSocket(const QString& addressAndPort) {
    // The last colon splits off the port, since an IPv6 address has colons of its own:
    // "[::1]:8080" gives "[::1]" and "8080". A missing colon or an empty host is refused below.
    const qsizetype colon = addressAndPort.lastIndexOf(':');
    if (colon <= 0)
        refuse("--listen needs ADDRESS:PORT, e.g. 127.0.0.1:8080, not \"" + addressAndPort + "\".");
    QString host = addressAndPort.left(colon);
    const QString portText = addressAndPort.mid(colon + 1);
    bool portRead = false;
    const int port = portText.toInt(&portRead);
    if (!portRead || port < 0 || port > 65535)
        refuse("--listen has no port from 0 to 65535 in \"" + addressAndPort + "\".");
    // getaddrinfo takes an IPv6 address without brackets; url() puts them back.
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    host_ = host;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = QByteArray::number(port);
    if (getaddrinfo(hostBytes.constData(), portBytes.constData(), &hints, &found) != 0 || !found)
        refuse("--listen names an address that cannot be found: \"" + host + "\".");
    // Only the first address found is tried. SOCK_CLOEXEC keeps the socket from passing to a
    // program started by exec.
    descriptor_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) {
        freeaddrinfo(found);
        refuse(QString("Cannot open a socket: %1.").arg(std::strerror(errno)));
    }
    // Without this, a restart could fail to bind while connections of the previous run linger in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Keeps errno from the failed call, as freeaddrinfo and close may overwrite it before the
    // message is made.
    int error = 0;
    if (::bind(descriptor_, found->ai_addr, found->ai_addrlen) != 0 ||
        ::listen(descriptor_, Backlog) != 0)
        error = errno;
    freeaddrinfo(found);
    if (error != 0) {
        ::close(descriptor_);
        // A constructor that throws never reaches the destructor, so the descriptor has to be
        // closed here.
        descriptor_ = -1;
        if (error == EADDRINUSE)
            refuse("The port " + addressAndPort + " is in use by another program.");
        refuse(QString("Cannot listen on %1: %2.").arg(addressAndPort, std::strerror(error)));
    }
    // For port 0 the system picks the port during binding, so the real number is read back from
    // the socket; sockaddr_storage is large enough for either family.
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = local.ss_family == AF_INET6
                ? ntohs(reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port)
                : ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
}

ListenSocket::~ListenSocket() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

QString ListenSocket::url() const {
    const QString host = host_.contains(':') ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + QString::number(port_);
}

int ListenSocket::release() {
    const int descriptor = descriptor_;
    // With -1 here the destructor leaves the socket open for its new owner; port() and url() still
    // answer.
    descriptor_ = -1;
    return descriptor;
}

} // namespace plimtok::server
