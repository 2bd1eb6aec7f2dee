// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>

namespace plimtok::test {

// The real plimtok-server on 127.0.0.1 and a port the system picks, started
// for one test and stopped with it. Run as root (as CI runs), it is told
// --user nobody; its scratch folder must then be one nobody may write.
class ServerProcess {
  public:
    ServerProcess(const QString& databaseUrl, const QStringList& options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Stops it as an administrator would (SIGTERM) and gives its exit
    // status: 0 for a clean stop; a sanitizer's report makes it another.
    int stop();

    // Zero when it did not start; errors() says why.
    int port() const { return port_; }
    QString errors();

    static QString binary();
    // --user nobody as root, nothing otherwise.
    static QStringList unprivileged();
    // Lets the user the server drops to write the folder.
    static void openToServer(const QString& folder);

  private:
    QProcess process_;
    int port_ = 0;
};

} // namespace plimtok::test
