// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpResponse.h"

#include <QJsonDocument>

#include <algorithm>
#include <microhttpd.h>

namespace plimtok::server {

HttpResponse::HttpResponse(int status, QByteArray body, QByteArray contentType)
    : status_(status), body_(std::move(body)) {
    headers_.emplace_back("Content-Type", std::move(contentType));
}

HttpResponse HttpResponse::json(int status, const QJsonObject& body) {
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact),
            "application/json; charset=utf-8"};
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
    // The library copies the body, so the answer may go before it is sent.
    MHD_Response* response = MHD_create_response_from_buffer(static_cast<size_t>(body_.size()),
                                                             const_cast<char*>(body_.constData()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    for (const auto& [key, value] : headers_)
        MHD_add_response_header(response, key.constData(), value.constData());
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(status_), response);
    MHD_destroy_response(response);
    return queued == MHD_YES;
}

} // namespace plimtok::server
