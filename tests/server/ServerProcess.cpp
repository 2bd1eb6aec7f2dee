// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace plimtok::test {

QString ServerProcess::binary() {
    return PLIMTOK_SERVER_BINARY;
}

QStringList ServerProcess::unprivileged() {
    return geteuid() == 0 ? QStringList{"--user", "nobody"} : QStringList{};
}

void ServerProcess::openToServer(const QString& folder) {
    if (geteuid() == 0)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther);
}

ServerProcess::ServerProcess(const QString& databaseUrl, const QStringList& options) {
    process_.start(binary(), QStringList{"--listen", "127.0.0.1:0", "--database", databaseUrl} +
                                 unprivileged() + options);
    // The one line it prints once it accepts connections.
    const QRegularExpression listening("^listening on http://127\\.0\\.0\\.1:(\\d+)$");
    QDeadlineTimer deadline(20'000);
    QByteArray output;
    while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(100);
        output += process_.readAllStandardOutput();
        const qsizetype end = output.indexOf('\n');
        if (end < 0)
            continue;
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output.left(end)));
        if (match.hasMatch())
            port_ = match.captured(1).toInt();
        break;
    }
}

ServerProcess::~ServerProcess() {
    stop();
}

int ServerProcess::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(30'000)) {
            process_.kill();
            process_.waitForFinished();
            return -1;
        }
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QString ServerProcess::errors() {
    return QString::fromUtf8(process_.readAllStandardError());
}

} // namespace plimtok::test
