// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequestLog.h"

#include "HttpRequest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace plimtok::server {

namespace {

// Writes log lines to standard error, filtered by one level for the whole process; it is atomic,
// so it may change while other threads log. For a request, summaryOf takes the method and the
// masked path and leaves status, time and size at zero to be filled in before the line is made.
// The journal prefix must be added once: requestLine does it for requests, writeLine for messages.
std::atomic<LogLevel> currentLevel{LogLevel::Info};

// The longest path a line shows; a longer one ends with "...".
constexpr qsizetype MostPathBytes = 256;

// Digits only, so a sign or a decimal point also gets a value masked.
bool plainNumber(const QByteArray& value) {
    if (value.isEmpty() || value.size() > 20)
        return false;
    for (const char c : value)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void appendEscaped(QByteArray& line, const QByteArray& bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // Made unsigned first: where char is signed, a byte from 0x80 up would give a negative
        // index into Hex.
        const auto byte = static_cast<unsigned char>(c);
        // The percent sign is escaped too, so a literal one cannot pass for an escape. A space
        // becomes %20, which keeps the spaces between the line's fields unambiguous.
        if (byte > ' ' && byte < 0x7f && byte != '%') {
            line += c;
        } else {
            line += '%';
            line += Hex[byte >> 4];
            line += Hex[byte & 0xf];
        }
    }
}

// systemd sets $JOURNAL_STREAM to the device and inode of the stream it
// connected standard error to; a line is prefixed only when that is so.
bool stderrIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (!stream)
        return false;
    struct stat status {};
    if (fstat(STDERR_FILENO, &status) != 0)
        return false;
    // The variable is inherited by child processes, so its presence alone proves nothing once
    // standard error has been redirected.
    return QByteArray(stream) == QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ':' +
                                     QByteArray::number(static_cast<qulonglong>(status.st_ino));
}

void writeLine(LogLevel level, QByteArray line, bool forJournal) {
    if (forJournal)
        line.prepend("<" + QByteArray::number(static_cast<int>(level)) + ">");
    // Inner line breaks go before the final one is added; otherwise one message would become
    // several entries, with the prefix only on the first.
    line.replace('\n', ' ');
    line += '\n';
    // One write: lines from several threads never interleave.
    const ssize_t written = ::write(STDERR_FILENO, line.constData(), line.size());
    static_cast<void>(written);
}

bool logs(LogLevel level) {
    // Lower numbers are more severe: at Warning (4), Error (3) passes and Info (6) does not.
    return static_cast<int>(level) <= static_cast<int>(currentLevel.load());
}

} // namespace

LogLevel logLevelNamed(const QString& name) {
    if (name == "error")
        return LogLevel::Error;
    if (name == "warning")
        return LogLevel::Warning;
    if (name == "info")
        return LogLevel::Info;
    if (name == "debug")
        return LogLevel::Debug;
    throw std::invalid_argument(
        ("--log-level is error, warning, info or debug, not \"" + name + "\".").toStdString());
}

RequestSummary summaryOf(const HttpRequest& request) {
    QByteArray path = request.path();
    char separator = '?';
    for (const auto& [name, value] : request.queryItems()) {
        path += separator;
        path += name;
        path += '=';
        // A query of page=2 stays as it is, while order=score is shown as order=*.
        path += plainNumber(value) ? value : QByteArray("*");
        separator = '&';
    }
    return {request.method(), path, 0, 0, 0};
}

QByteArray requestLine(const RequestSummary& request, bool forJournal) {
    QByteArray line;
    // The same choice as in RequestLog::request, written as the numbers of Warning and Info.
    if (forJournal)
        line += '<' + QByteArray::number(request.status >= 500 ? 4 : 6) + '>';
    appendEscaped(line, request.method.left(16));
    line += ' ';
    // Cut before escaping, so no %XX is split; 256 raw bytes can still show as up to 768
    // characters.
    appendEscaped(line, request.path.left(MostPathBytes));
    if (request.path.size() > MostPathBytes)
        line += "...";
    line += ' ' + QByteArray::number(request.status) + ' ' +
            QByteArray::number(request.milliseconds, 'f', 1) + "ms " +
            QByteArray::number(request.bytes) + 'B';
    return line;
}

void RequestLog::setLevel(LogLevel level) {
    currentLevel = level;
}

void RequestLog::request(const RequestSummary& request) {
    const LogLevel level = request.status >= 500 ? LogLevel::Warning : LogLevel::Info;
    if (!logs(level))
        return;
    // Worked out once, at the first line that passes the level, and kept for the life of the
    // process.
    static const bool ToJournal = stderrIsJournal();
    writeLine(level, requestLine(request, ToJournal), false);
}

void RequestLog::message(LogLevel level, const QString& text) {
    if (!logs(level))
        return;
    static const bool ToJournal = stderrIsJournal();
    writeLine(level, text.toUtf8(), ToJournal);
}

} // namespace plimtok::server
