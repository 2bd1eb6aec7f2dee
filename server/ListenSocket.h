// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok::server {

// A listening TCP socket on ADDRESS:PORT ("127.0.0.1:8080", "[::1]:0"),
// opened before the server drops its privileges. Throws std::runtime_error
// with one sentence for an address it cannot read or a port in use.
class ListenSocket {
  public:
    explicit ListenSocket(const QString& addressAndPort);
    ~ListenSocket();
    ListenSocket(const ListenSocket&) = delete;
    ListenSocket& operator=(const ListenSocket&) = delete;

    int descriptor() const { return descriptor_; }
    // The port it listens on: the one the system chose for port 0.
    int port() const { return port_; }
    // "http://127.0.0.1:PORT", "http://[::1]:PORT"
    QString url() const;
    // The server owns it from now on.
    int release();

  private:
    int descriptor_ = -1;
    int port_ = 0;
    QString host_;
};

} // namespace plimtok::server
