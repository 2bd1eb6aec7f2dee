// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

struct MHD_Connection;

namespace plimtok::server {

// One HTTP answer, made by the named constructors; only send() meets the
// HTTP library.
class HttpResponse {
  public:
    static HttpResponse json(int status, const QJsonObject& body);
    // JSON already written.
    static HttpResponse writtenJson(int status, QByteArray body);
    // {"error": sentence}
    static HttpResponse error(int status, const QString& sentence);
    static HttpResponse bytes(int status, QByteArray body, QByteArray contentType);

    HttpResponse& withHeader(QByteArray name, QByteArray value);
    // Retry-After in whole seconds, at least one.
    HttpResponse& retryAfter(qint64 seconds);

    int status() const { return status_; }
    const QByteArray& body() const { return body_; }
    const std::vector<std::pair<QByteArray, QByteArray>>& headers() const { return headers_; }
    QByteArray header(const QByteArray& name) const;

    // Queues the answer on the connection, its body shared with the library
    // rather than copied; false when the library refused it.
    bool send(MHD_Connection* connection) const;

  private:
    HttpResponse(int status, QByteArray body, QByteArray contentType);

    int status_ = 500;
    QByteArray body_;
    std::vector<std::pair<QByteArray, QByteArray>> headers_;
};

} // namespace plimtok::server
