// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct MHD_Connection;

namespace plimtok::server {

// One HTTP request as the handlers see it: no handler touches the HTTP
// library. Header names compare in any case; query values arrive decoded,
// as bytes, zero bytes and all.
class HttpRequest {
  public:
    HttpRequest() = default;
    HttpRequest(QByteArray method, QByteArray path);

    // The method, path, headers and query of a connection's request; the
    // body is added as it arrives.
    static HttpRequest fromConnection(MHD_Connection* connection, const char* method,
                                      const char* path);

    const QByteArray& method() const { return method_; }
    const QByteArray& path() const { return path_; }
    const QByteArray& body() const { return body_; }
    // The peer's address as text, the key of every per-address limit.
    const QString& peerAddress() const { return peerAddress_; }

    std::optional<QByteArray> header(const QByteArray& name) const;
    std::optional<QByteArray> query(const QByteArray& name) const;
    const std::vector<std::pair<QByteArray, QByteArray>>& queryItems() const { return query_; }

    HttpRequest& withHeader(QByteArray name, QByteArray value);
    HttpRequest& withQuery(QByteArray name, QByteArray value);
    HttpRequest& withBody(QByteArray body);
    HttpRequest& withPeerAddress(QString address);
    void appendBody(const char* data, std::size_t size) {
        body_.append(data, static_cast<qsizetype>(size));
    }

  private:
    QByteArray method_;
    QByteArray path_;
    std::vector<std::pair<QByteArray, QByteArray>> headers_;
    std::vector<std::pair<QByteArray, QByteArray>> query_;
    QByteArray body_;
    QString peerAddress_;
};

} // namespace plimtok::server
