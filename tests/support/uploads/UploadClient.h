// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plimtok::test {

struct SignedUpload;

struct HttpAnswer {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The first header of that name, in any case; empty when there is none.
    std::string header(std::string_view name) const;
};

// One keep-alive HTTP/1.1 connection to a server on this machine: the tests
// and benchmarks reach no other address (the constructor refuses any
// address but 127.0.0.1 and ::1). A request that fails (refused, reset,
// closed early, too slow) throws std::runtime_error and closes the
// connection; the next request connects again.
class HttpConnection {
  public:
    HttpConnection(std::string address, std::uint16_t port,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    HttpAnswer request(std::string_view method, std::string_view path,
                       const std::vector<std::pair<std::string, std::string>>& headers = {},
                       std::string_view body = {});
    // POST /api/replays with the upload's body and its two signed headers.
    HttpAnswer send(const SignedUpload& upload);
    void close();

  private:
    void connect();
    void writeAll(std::string_view bytes);
    // Reads more bytes into buffer_; false at the end of the stream.
    bool readMore();
    HttpAnswer readAnswer();

    std::string address_;
    std::uint16_t port_;
    std::chrono::milliseconds timeout_;
    int socket_ = -1;
    std::string buffer_;
};

// "http://127.0.0.1:PORT" or "127.0.0.1:PORT" (also "[::1]:PORT") into the
// address and the port; throws std::invalid_argument for anything else.
std::pair<std::string, std::uint16_t> loopbackAddressOf(std::string_view url);

} // namespace plimtok::test
