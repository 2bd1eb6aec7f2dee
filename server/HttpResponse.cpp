// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpResponse.h"

#include "ReadyAnswer.h"

#include <QJsonDocument>

#include <algorithm>

namespace plimtok::server {

HttpResponse::HttpResponse(int status, QByteArray body, QByteArray contentType)
    : status_(status), body_(std::move(body)) {
    headers_.emplace_back("Content-Type", std::move(contentType));
}

HttpResponse HttpResponse::json(int status, const QJsonObject& body) {
    return writtenJson(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

HttpResponse HttpResponse::writtenJson(int status, QByteArray body) {
    return {status, std::move(body), "application/json; charset=utf-8"};
}

HttpResponse HttpResponse::error(int status, const QString& sentence) {
    return json(status, QJsonObject{{"error", sentence}});
}

HttpResponse HttpResponse::bytes(int status, QByteArray body, QByteArray contentType) {
    return {status, std::move(body), std::move(contentType)};
}

HttpResponse& HttpResponse::withHeader(QByteArray name, QByteArray value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpResponse& HttpResponse::retryAfter(qint64 seconds) {
    return withHeader("Retry-After", QByteArray::number(std::max<qint64>(1, seconds)));
}

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpResponse::send(MHD_Connection* connection) const {
    const std::shared_ptr<const ReadyAnswer> ready = ReadyAnswer::from(*this);
    return ready && ready->queueOn(connection);
}

} // namespace plimtok::server
