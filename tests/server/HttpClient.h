// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace plimtok::test {

struct HttpReply {
    // 0 when the server closed the connection without an answer.
    int status = 0;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// One HTTP/1.1 request to 127.0.0.1:port over a socket of its own, the
// target sent byte for byte as given (hostile paths and all), the answer read
// until the server closes. Gives up after ten seconds.
HttpReply httpRequest(int port, const QByteArray& method, const QByteArray& target,
                      const std::vector<std::pair<QByteArray, QByteArray>>& headers = {},
                      const QByteArray& body = {});

} // namespace plimtok::test
