// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpClient.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace plimtok::test {

// Sends one blocking HTTP request over a fresh loopback socket and cuts the raw answer into
// status, headers and body. Nothing is parsed until receiving has ended, and a failure to connect
// or an answer without a complete HTTP/1 head returns the reply with its default status of 0.
// Header lookup ignores case and gives the first match, or an empty array when there is none.
QByteArray HttpReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpReply httpRequest(int port, const QByteArray& method, const QByteArray& target,
                      const std::vector<std::pair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body) {
    HttpReply reply;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return reply;
    // The limit applies to each blocking call by itself and starts afresh with the next one.
    timeval timeout{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return reply;
    }
    // "Connection: close" lets the end of the stream mark the end of the answer, so the reader
    // needs no length from the server.
    QByteArray request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                         "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                         "\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    request += "\r\n" + body;
    // send() may take only part of the request, so the loop resumes at the first unsent byte.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the test;
    // what the server already answered is still read.
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t wrote = ::send(socket, request.constData() + sent,
                                     static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (wrote <= 0)
            break;
        sent += wrote;
    }
    QByteArray answer;
    char buffer[65536];
    for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, got);
    ::close(socket);

    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.") || headEnd < 0)
        return reply;
    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes from the header values
    // below.
    const QList<QByteArray> lines = answer.left(headEnd).split('\n');
    // "HTTP/1.1 404 Not Found" gives 404; a missing or non-numeric second word gives 0.
    reply.status = lines.front().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            reply.headers.emplace_back(lines[i].left(colon).trimmed(),
                                       lines[i].mid(colon + 1).trimmed());
    }
    reply.body = answer.mid(headEnd + 4);
    return reply;
}

} // namespace plimtok::test
