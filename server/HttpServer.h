// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnswerCache.h"
#include "CommitQueue.h"
#include "DatabaseUrl.h"
#include "ResultStore.h"
#include "ServerLimits.h"
#include "UploadGuards.h"
#include "WorkerPool.h"

#include <atomic>
#include <memory>

struct MHD_Connection;
struct MHD_Daemon;

namespace plimtok::server {

// The HTTP side: libmicrohttpd reads requests on a few threads, each a loop
// over many connections, so a slow client holds up no other; a complete
// request waits for a worker with the connection suspended. Uploads go to
// one verifier a core (one the server remembers stored is looked up first,
// on PostgreSQL by a writer), which hands a proven one to the writers, who
// commit those waiting many at a time; reads go to readers of their own;
// each queue is bounded. A page of the table read a moment ago is answered
// at once from the cache, without a reader.
class HttpServer {
  public:
    // Takes the listening socket; throws std::runtime_error when the HTTP
    // library cannot start.
    HttpServer(int listeningSocket, const ServerLimits& limits, const DatabaseUrl& url);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Takes no new connection, then waits up to the request timeout for the
    // requests already begun (uploads being read or verified) to be answered.
    void finishRequestsInFlight();

    struct Connection;

  private:
    ServerLimits limits_;
    UploadGuards guards_;
    AnswerCache pages_;
    // Where an upload the server remembers stored is looked up by its hash
    // before it is played: on a writer (PostgreSQL, a round trip) or on the
    // verifier itself (SQLite).
    bool lookUpOnWriters_;
    // A proven upload waiting for its commit, and where to answer once the
    // commit is done.
    struct WaitingCommit {
        NewResult result;
        Connection* state;
        MHD_Connection* connection;
    };
    CommitQueue<WaitingCommit> commits_;
    std::unique_ptr<WorkerPool> verifiers_;
    std::unique_ptr<WorkerPool> writers_;
    std::unique_ptr<WorkerPool> readers_;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<int> requestsInFlight_{0};

    friend struct Connection;
    friend struct HttpServerCallbacks;
};

} // namespace plimtok::server
