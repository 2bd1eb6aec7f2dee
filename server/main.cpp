// SPDX-License-Identifier: GPL-3.0-or-later
// plimtok-server: a shared table of results, each proven by playing its
// replay through the rules.

#include "DatabaseUrl.h"
#include "DropPrivileges.h"
#include "ExportImport.h"
#include "HttpServer.h"
#include "ListenSocket.h"
#include "PlayerKey.h"
#include "ResultStore.h"
#include "ScoreCountFolder.h"
#include "ServerOptions.h"
#include "SystemdNotify.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace plimtok::server;

namespace {

// SIGINT and SIGTERM are waited for by the main thread alone: blocked before
// any other thread starts, so that every thread inherits the mask.
sigset_t stopSignals() {
    sigset_t stopSet;
    sigemptyset(&stopSet);
    sigaddset(&stopSet, SIGINT);
    sigaddset(&stopSet, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSet, nullptr);
    return stopSet;
}

int serve(const ServerOptions& options) {
    prepareCrypto();
    const DatabaseUrl url = DatabaseUrl::parse(options.databaseUrl);
    const sigset_t stopSet = stopSignals();
    ListenSocket socket(options.listen);
    // The port is bound; nothing after this needs root, and the database's
    // files must belong to the user who serves.
    dropPrivileges(options.user);
    if (url.kind == DatabaseUrl::Kind::Sqlite)
        QDir().mkpath(QFileInfo(url.sqlitePath).absolutePath());
    {
        ResultStore store(url, "migration");
        store.migrate();
    }
    const QString address = socket.url();
    // Made before the server and so ended after it: the last fold comes
    // after the last upload. SQLite's uploads leave nothing to fold.
    std::optional<ScoreCountFolder> folder;
    if (url.kind == DatabaseUrl::Kind::Postgres)
        folder.emplace(url, std::chrono::seconds(1));
    HttpServer server(socket.release(), options.limits, url);
    std::printf("listening on %s\n", qPrintable(address));
    std::fflush(stdout);
    notifyReady();
    int received = 0;
    sigwait(&stopSet, &received);
    notifyStopping();
    server.finishRequestsInFlight();
    return 0;
}

// --check-database, --export, --import: once, without listening.
int runTask(const ServerOptions& options) {
    prepareCrypto();
    const DatabaseUrl url = DatabaseUrl::parse(options.databaseUrl);
    dropPrivileges(options.user);
    ResultStore store(url, "task");
    switch (options.task) {
    case ServerOptions::Task::CheckDatabase: {
        const int found = store.schemaVersionFound();
        std::printf("%s: connected, schema version %d (this server's is %d)\n",
                    qPrintable(url.shown()), found, ResultStore::SchemaVersion);
        return found == ResultStore::SchemaVersion ? 0 : 1;
    }
    case ServerOptions::Task::Export: {
        const qint64 count = exportResults(store, options.taskFile);
        std::printf("Exported %lld results to %s.\n", static_cast<long long>(count),
                    qPrintable(options.taskFile));
        return 0;
    }
    case ServerOptions::Task::Import: {
        store.migrate();
        const ImportCounts counts = importResults(store, options.taskFile);
        for (const QString& refusal : counts.refusals)
            std::fprintf(stderr, "plimtok-server: %s\n", qPrintable(refusal));
        std::printf("%s\n", qPrintable(countsLine(counts)));
        return counts.refused == 0 && counts.whole ? 0 : 1;
    }
    case ServerOptions::Task::Serve:
        break;
    }
    return serve(options);
}

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("plimtok-server");
    ServerOptions options;
    try {
        options = ServerOptions::parse(QCoreApplication::arguments());
    } catch (const std::invalid_argument& bad) {
        std::fprintf(stderr, "plimtok-server: %s\n", bad.what());
        return 2;
    }
    if (options.helpShown)
        return 0;
    RequestLog::setLevel(options.logLevel);
    try {
        return runTask(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "plimtok-server: %s\n", failure.what());
        return 1;
    }
}
