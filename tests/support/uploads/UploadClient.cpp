// SPDX-License-Identifier: GPL-3.0-or-later
#include "UploadClient.h"

#include "SignedUploads.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace plimtok::test {

namespace {

// A small blocking HTTP/1.1 client over plain sockets. A request connects if no socket is open,
// sends head and body, then parses the answer out of buffer_, which collects whatever recv
// delivers and keeps the bytes not yet used. The socket and buffer_ belong together: close()
// resets both, so a new connection never starts with an old one's bytes. How the body ends decides
// whether the connection can be used again.
bool sameInAnyCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads errno, so it must be called before anything else can change it.
std::runtime_error failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

std::string HttpAnswer::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (sameInAnyCase(key, name))
            return value;
    return {};
}

HttpConnection::HttpConnection(std::string address, std::uint16_t port,
                               std::chrono::milliseconds timeout)
    : address_(std::move(address)), port_(port), timeout_(timeout) {
    if (address_ != "127.0.0.1" && address_ != "::1")
        throw std::invalid_argument("the tests reach only 127.0.0.1 and ::1, not " + address_);
}

HttpConnection::~HttpConnection() {
    close();
}

void HttpConnection::close() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    // Bytes left from this connection would otherwise be parsed as the start of the next one's
    // answer.
    buffer_.clear();
}

void HttpConnection::connect() {
    const bool six = address_ == "::1";
    socket_ = ::socket(six ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        throw failure("socket");
    // The limit holds for each single send or recv, not for a whole request. 1500 ms becomes 1 s
    // and 500000 µs.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout_.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>((timeout_.count() % 1000) * 1000);
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // Head and body go out in separate sends; without this option the kernel could hold back a
    // small second one until the first is acknowledged.
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int connected = -1;
    if (six) {
        sockaddr_in6 peer{};
        peer.sin6_family = AF_INET6;
        peer.sin6_port = htons(port_);
        peer.sin6_addr = in6addr_loopback;
        connected = ::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    } else {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(port_);
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    }
    if (connected != 0) {
        // The error is built before close(), which may overwrite errno.
        const auto error = failure("connect to " + address_ + ":" + std::to_string(port_));
        close();
        throw error;
    }
}

void HttpConnection::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take only part of the bytes, so the loop drops what was taken and goes on.
        // MSG_NOSIGNAL turns a connection closed by the server into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t written = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw failure("send");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool HttpConnection::readMore() {
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // A receive timeout also ends here, as recv then fails with EAGAIN.
        if (got < 0)
            throw failure("recv");
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return got > 0;
    }
}

HttpAnswer HttpConnection::readAnswer() {
    std::size_t headEnd;
    // The head can arrive in pieces, and the last read may already hold part of the body; those
    // bytes stay in buffer_ for the steps below.
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (!readMore())
            throw std::runtime_error("the server closed the connection before its answer");
    const std::string head = buffer_.substr(0, headEnd);
    buffer_.erase(0, headEnd + 4);

    HttpAnswer answer;
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // "HTTP/1.1 200" is 12 characters long, with the status in the three from index 9.
    if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12)
        throw std::runtime_error("not an HTTP answer: " + statusLine);
    answer.status = std::stoi(statusLine.substr(9, 3));
    // The blank line was cut off with the head, so the last header has no line end: lineEnd
    // becomes npos, substr takes the rest, and the loop stops after it.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // For a value of nothing but blanks the search gives npos, and the erase empties it.
        value.erase(0, value.find_first_not_of(" \t"));
        answer.headers.emplace_back(line.substr(0, colon), value);
    }

    // Chunked coding is looked at first, so a Content-Length beside it is ignored.
    if (sameInAnyCase(answer.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            std::size_t sizeEnd;
            while ((sizeEnd = buffer_.find("\r\n")) == std::string::npos)
                if (!readMore())
                    throw std::runtime_error("the server closed the connection inside a chunk");
            // The size is hexadecimal, and stoul stops at the first character that is no digit,
            // such as the ";" before a chunk extension.
            const std::size_t size = std::stoul(buffer_.substr(0, sizeEnd), nullptr, 16);
            // Waits for the size line, the data and the line end after it. For "5\r\nhello\r\n"
            // sizeEnd is 1, so 1 + 2 + 5 + 2 = 10 bytes are needed and then dropped.
            while (buffer_.size() < sizeEnd + 2 + size + 2)
                if (!readMore())
                    throw std::runtime_error("the server closed the connection inside a chunk");
            answer.body.append(buffer_, sizeEnd + 2, size);
            buffer_.erase(0, sizeEnd + 2 + size + 2);
            // A chunk of size zero ends the body; its own closing line end has been dropped by
            // now.
            if (size == 0)
                break;
        }
    } else if (const std::string length = answer.header("Content-Length"); !length.empty()) {
        const std::size_t size = std::stoul(length);
        while (buffer_.size() < size)
            if (!readMore())
                throw std::runtime_error("the server closed the connection inside its answer");
        answer.body = buffer_.substr(0, size);
        buffer_.erase(0, size);
    } else {
        // With neither header the body runs until the server closes the connection, so this socket
        // cannot serve another request.
        while (readMore()) {
        }
        answer.body = std::move(buffer_);
        close();
        return answer;
    }
    // The server will take no more requests here; closing now makes the next request connect
    // afresh.
    if (sameInAnyCase(answer.header("Connection"), "close"))
        close();
    return answer;
}

HttpAnswer HttpConnection::request(std::string_view method, std::string_view path,
                                   const std::vector<std::pair<std::string, std::string>>& headers,
                                   std::string_view body) {
    // This stands outside the try block because connect() closes its own socket when it fails.
    if (socket_ < 0)
        connect();
    std::string head;
    head.reserve(256);
    head.append(method).append(" ").append(path).append(" HTTP/1.1\r\nHost: ");
    head.append(address_ == "::1" ? "[::1]" : address_).append(":").append(std::to_string(port_));
    // The length is sent even for an empty body, as 0.
    head.append("\r\nContent-Length: ").append(std::to_string(body.size())).append("\r\n");
    for (const auto& [name, value] : headers)
        head.append(name).append(": ").append(value).append("\r\n");
    head.append("\r\n");
    // After a failure part of an answer may still be on its way, and a later request would read it
    // as its own. Closing drops it.
    try {
        writeAll(head);
        writeAll(body);
        return readAnswer();
    } catch (...) {
        close();
        throw;
    }
}

HttpAnswer HttpConnection::send(const SignedUpload& upload) {
    return request("POST", "/api/replays",
                   {{"Content-Type", "application/x-plimtok-replay"},
                    {"X-Plimtok-Key", upload.key},
                    {"X-Plimtok-Signature", upload.signature}},
                   upload.body);
}

std::pair<std::string, std::uint16_t> loopbackAddressOf(std::string_view url) {
    if (url.rfind("http://", 0) == 0)
        url.remove_prefix(7);
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    std::string address;
    std::string_view port;
    if (url.rfind("[::1]:", 0) == 0) {
        address = "::1";
        port = url.substr(6);
    } else if (url.rfind("127.0.0.1:", 0) == 0) {
        address = "127.0.0.1";
        port = url.substr(10);
    } else {
        throw std::invalid_argument("not an address on this machine: " + std::string(url));
    }
    int number = 0;
    for (const char digit : port) {
        // Checking the number before it grows keeps it from overflowing however many digits
        // follow: it can reach at most 655359, which the next digit or the check after the loop
        // refuses.
        if (digit < '0' || digit > '9' || number > 65535)
            throw std::invalid_argument("not a port: " + std::string(port));
        number = number * 10 + (digit - '0');
    }
    if (port.empty() || number == 0 || number > 65535)
        throw std::invalid_argument("not a port: " + std::string(port));
    return {address, static_cast<std::uint16_t>(number)};
}

} // namespace plimtok::test
