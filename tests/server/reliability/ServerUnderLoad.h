// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UploadClient.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace plimtok::test {

// A scratch PostgreSQL cluster of one test's own (tests/server/
// scratch-postgres.sh), which the test may stop and start again under the
// server's feet. Stopped when the test ends.
class OwnCluster {
  public:
    explicit OwnCluster(QString folder);
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Throw std::runtime_error with the script's output when it fails.
    void startFresh() { run({"start", "--fresh"}); }
    void start() { run({"start"}); }
    void stop() { run({"stop"}); }
    QString url() const;
    // One value a query gives, through psql on the socket.
    QString queryValue(const QString& sql) const;

  private:
    void run(QStringList command) const;
    QString folder_;
};

// The real plimtok-server on 127.0.0.1 and a free port, with the limits on
// uploads from one address opened wide: every client of these tests is
// 127.0.0.1. As root (CI) it serves as the scratch cluster's own user.
class ServerUnderLoad {
  public:
    // Its standard error goes to errorFile: a pipe nobody read would fill up
    // under load and stop the server at its next message.
    ServerUnderLoad(QString databaseUrl, QString errorFile);
    ~ServerUnderLoad();
    ServerUnderLoad(const ServerUnderLoad&) = delete;
    ServerUnderLoad& operator=(const ServerUnderLoad&) = delete;

    // Starts it and waits for its "listening on" line; throws
    // std::runtime_error with its standard error when it does not start.
    void start();
    // SIGKILL, as a crash or an operator's kill -9: nothing is flushed.
    void killHard();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    int port() const { return port_; }
    // The end of its standard error.
    QString errors() const;

  private:
    QString databaseUrl_;
    QString errorFile_;
    QProcess process_;
    int port_ = 0;
};

// The result id of a 201 or 200 answer's JSON, if it has one.
std::optional<qint64> resultIdOf(const HttpAnswer& answer);

} // namespace plimtok::test
