// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <memory>

struct MHD_Connection;
struct MHD_Response;

namespace plimtok::server {

class HttpResponse;

// An answer made once into the HTTP library's own form, its body shared
// with the HttpResponse it came from rather than copied. It can be queued
// on any number of connections, from any thread: the library counts the
// connections still sending it and frees the body after the last.
class ReadyAnswer {
  public:
    // Nothing when the library refuses to make it.
    static std::shared_ptr<const ReadyAnswer> from(const HttpResponse& response);
    ~ReadyAnswer();
    ReadyAnswer(const ReadyAnswer&) = delete;
    ReadyAnswer& operator=(const ReadyAnswer&) = delete;

    // False when the library refused it.
    bool queueOn(MHD_Connection* connection) const;
    int status() const { return status_; }
    qint64 bodyBytes() const { return bodyBytes_; }

  private:
    ReadyAnswer(MHD_Response* response, int status, qint64 bodyBytes)
        : response_(response), status_(status), bodyBytes_(bodyBytes) {}

    MHD_Response* response_;
    int status_;
    qint64 bodyBytes_;
};

} // namespace plimtok::server
