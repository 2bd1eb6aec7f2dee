// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerUnderLoad.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>
#include <unistd.h>

namespace plimtok::test {

namespace {

// The user the scratch cluster's script runs PostgreSQL as when it is root.
constexpr const char* UnprivilegedUser = "plimtok-test";

} // namespace

// Runs the outside processes a reliability test needs: a PostgreSQL cluster, driven by a bash
// script and psql, and the server binary. The cluster object keeps only its folder, so each of its
// commands is a new process that blocks until it ends. The server object keeps one QProcess across
// restarts, and its port is known only once start() has returned. A script, query or server start
// that fails becomes a std::runtime_error carrying the child's output.
OwnCluster::OwnCluster(QString folder) : folder_(std::move(folder)) {}

OwnCluster::~OwnCluster() {
    // An exception leaving a destructor would end the whole test program, so a failed stop is only
    // logged.
    try {
        stop();
    } catch (const std::runtime_error& failure) {
        // The next start stops it, or says why it cannot.
        qWarning("%s", failure.what());
    }
}

QString OwnCluster::url() const {
    return "postgresql://plimtok@/plimtok?host=" + folder_;
}

void OwnCluster::run(QStringList command) const {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    // The script goes in front and the folder last, so startFresh() runs "bash <script> start
    // --fresh <folder>".
    command.prepend(PLIMTOK_SCRATCH_POSTGRES_SCRIPT);
    command.append(folder_);
    script.start("bash", command);
    // The wait also fails when bash could not be started. The exit code means something only after
    // a normal exit, so that is tested first.
    if (!script.waitForFinished(120'000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error("scratch-postgres.sh " + command.join(' ').toStdString() +
                                 " failed: " + script.readAll().toStdString());
}

QString OwnCluster::queryValue(const QString& sql) const {
    QProcess psql;
    // -X keeps a personal psqlrc from changing the output, and -A with -t leaves the bare value
    // without header or row count. A null and a result of no rows both come back as an empty
    // string.
    psql.start("psql", {"-X", "-A", "-t", "-q", "-v", "ON_ERROR_STOP=1", url(), "-c", sql});
    if (!psql.waitForFinished(60'000) || psql.exitCode() != 0)
        throw std::runtime_error("psql failed: " + psql.readAllStandardError().toStdString());
    return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}

ServerUnderLoad::ServerUnderLoad(QString databaseUrl, QString errorFile)
    : databaseUrl_(std::move(databaseUrl)), errorFile_(std::move(errorFile)) {}

ServerUnderLoad::~ServerUnderLoad() {
    if (running()) {
        // SIGTERM first gives the server ten seconds to shut down in order; SIGKILL follows only
        // if it does not.
        process_.terminate();
        if (!process_.waitForFinished(10'000))
            killHard();
    }
}

void ServerUnderLoad::start() {
    QStringList arguments{"--listen",
                          "127.0.0.1:0",
                          "--database",
                          databaseUrl_,
                          "--uploads-per-minute",
                          "1000000",
                          "--verification-ms-per-minute",
                          "3600000",
                          "--verification-queue",
                          "256"};
    if (geteuid() == 0)
        arguments << "--user" << UnprivilegedUser;
    // Forgets the port of an earlier run, or a restart would skip the loop below. The system picks
    // a port each time, so callers must ask port() again after a restart.
    port_ = 0;
    // Appending keeps what earlier runs wrote when a test kills the server and starts it again.
    process_.setStandardErrorFile(errorFile_, QIODevice::Append);
    process_.start(PLIMTOK_SERVER_BINARY, arguments);
    static const QRegularExpression Listening("^listening on http://127\\.0\\.0\\.1:(\\d+)$");
    QByteArray out;
    // The 30 seconds count anew for each wait. A server that exits ends the wait early, and the
    // port still at 0 then leads to the throw.
    while (port_ == 0 && process_.waitForReadyRead(30'000)) {
        out += process_.readAllStandardOutput();
        for (const QByteArray& line : out.split('\n'))
            if (const auto match = Listening.match(QString::fromUtf8(line).trimmed());
                match.hasMatch())
                port_ = match.captured(1).toInt();
    }
    if (port_ == 0)
        throw std::runtime_error("the server did not start: " + errors().toStdString());
}

void ServerUnderLoad::killHard() {
    process_.kill();
    // Without this wait running() could still say true, and QProcess refuses to start while its
    // last process has not ended.
    process_.waitForFinished(10'000);
}

QString ServerUnderLoad::errors() const {
    QFile file(errorFile_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Cuts by bytes, so the text may begin inside a character or with messages of an earlier run.
    return QString::fromUtf8(file.readAll().right(2000));
}

std::optional<qint64> resultIdOf(const HttpAnswer& answer) {
    // A body that is not JSON, or not an object, gives an empty object, so it ends as "no id"
    // below and needs no check here.
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(answer.body)).object();
    if (!json.value("id").isDouble())
        return std::nullopt;
    return json.value("id").toInteger();
}

} // namespace plimtok::test
