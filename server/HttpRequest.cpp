// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpRequest.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

namespace plimtok::server {

namespace {

QString addressOf(const sockaddr* address) {
    if (!address)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return QString::fromLatin1(text);
}

MHD_Result collect(void* into, MHD_ValueKind /*kind*/, const char* key, size_t keySize,
                   const char* value, size_t valueSize) {
    auto& pairs = *static_cast<std::vector<std::pair<QByteArray, QByteArray>>*>(into);
    pairs.emplace_back(QByteArray(key, static_cast<qsizetype>(keySize)),
                       value ? QByteArray(value, static_cast<qsizetype>(valueSize)) : QByteArray());
    return MHD_YES;
}

} // namespace

HttpRequest::HttpRequest(QByteArray method, QByteArray path)
    : method_(std::move(method)), path_(std::move(path)) {}

HttpRequest HttpRequest::fromConnection(MHD_Connection* connection, const char* method,
                                        const char* path) {
    HttpRequest request(method, path);
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, collect, &request.headers_);
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, collect, &request.query_);
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    request.peerAddress_ = addressOf(info ? info->client_addr : nullptr);
    return request;
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

std::optional<QByteArray> HttpRequest::query(const QByteArray& name) const {
    for (const auto& [key, value] : query_)
        if (key == name)
            return value;
    return std::nullopt;
}

HttpRequest& HttpRequest::withHeader(QByteArray name, QByteArray value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::withQuery(QByteArray name, QByteArray value) {
    query_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::withBody(QByteArray body) {
    body_ = std::move(body);
    return *this;
}

HttpRequest& HttpRequest::withPeerAddress(QString address) {
    peerAddress_ = std::move(address);
    return *this;
}

} // namespace plimtok::server
