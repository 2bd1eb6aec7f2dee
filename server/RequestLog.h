// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace plimtok::server {

class HttpRequest;

// How much the server writes to standard error; each level includes the
// ones above it. The numbers are syslog's, which the journal reads from a
// "<N>" before each line.
enum class LogLevel { Error = 3, Warning = 4, Info = 6, Debug = 7 };

// "error", "warning", "info" or "debug"; throws std::invalid_argument with
// one sentence for anything else.
LogLevel logLevelNamed(const QString& name);

// What one request's line says. Neither a header, the body nor a query's
// text reaches it: no key, signature or replay byte can be logged.
struct RequestSummary {
    QByteArray method;
    QByteArray path;
    int status = 0;
    double milliseconds = 0;
    qint64 bytes = 0;
};

RequestSummary summaryOf(const HttpRequest& request);

// "GET /api/results?order=*&page=2 200 1.3ms 512B": the path with each
// query value that is not a plain number shown as "*", every byte outside
// printable ASCII as %XX so that no request can start a line of its own, and
// with "<N>" before it when standard error is the journal.
QByteArray requestLine(const RequestSummary& request, bool forJournal);

// Writes to standard error, one whole line per write, from any thread.
class RequestLog {
  public:
    static void setLevel(LogLevel level);
    // A request answered 5xx is a warning, any other one information.
    static void request(const RequestSummary& request);
    static void message(LogLevel level, const QString& text);
};

} // namespace plimtok::server
