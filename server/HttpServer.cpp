// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpServer.h"

#include "ApiRouter.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "PlayerKey.h"
#include "ReadyAnswer.h"
#include "RequestLog.h"
#include "UploadHandler.h"

#include <algorithm>
#include <chrono>
#include <microhttpd.h>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <variant>

namespace plimtok::server {

namespace {

using Clock = std::chrono::steady_clock;

// The cores this process may run on: a server pinned to two of many
// (taskset, systemd's CPUAffinity=) runs two verifiers and two readers,
// not one per core of the machine.
int cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// SQLite takes one writer at a time: more would only wait on its lock, each
// in its own backing-off sleep, and make the slowest answers slower. On
// PostgreSQL a writer commits what came while it was busy in one
// statement: a few writers keep the disk busy with larger commits, where
// many would each commit one upload and the database's cores would go to
// the statements' own cost.
int writers(const ServerLimits& limits, const DatabaseUrl& url) {
    if (limits.writers > 0)
        return limits.writers;
    return url.kind == DatabaseUrl::Kind::Sqlite ? 1 : 2 * cores();
}

// Proven uploads a writer commits in one statement at most: enough to
// share one commit among the many that come while the writers are busy,
// few enough that the statement stays short.
constexpr std::size_t MostCommittedAtOnce = 16;

// Queued answers beyond the workers' own; readers are quick, so their queue
// is as long as the connections are many.
constexpr int ReadQueue = 1024;

// The pages of the table kept at once: the first pages of each order, and
// the searches of the moment.
constexpr std::size_t MostPagesKept = 64;

} // namespace

// One request on a connection, from its headers to its answer.
struct HttpServer::Connection {
    HttpRequest request;
    Clock::time_point started = Clock::now();
    // Set once an answer was queued before the body was read whole.
    bool answeredEarly = false;
    // The worker's answer, once it is there.
    std::optional<HttpResponse> answer;
    // The same made ready for the library, when it is a page kept for others.
    std::shared_ptr<const ReadyAnswer> ready;
    // The key a page of the table is kept under.
    std::optional<QByteArray> pageKey;
    bool suspended = false;
    // What the request's log line says of its answer.
    int status = 0;
    qint64 bytes = 0;
};

namespace {

MHD_Result sendNoted(HttpServer::Connection& state, const HttpResponse& response,
                     MHD_Connection* connection) {
    state.status = response.status();
    state.bytes = response.body().size();
    return response.send(connection) ? MHD_YES : MHD_NO;
}

MHD_Result sendNoted(HttpServer::Connection& state, const ReadyAnswer& ready,
                     MHD_Connection* connection) {
    state.status = ready.status();
    state.bytes = ready.bodyBytes();
    return ready.queueOn(connection) ? MHD_YES : MHD_NO;
}

} // namespace

struct HttpServerCallbacks {
    static MHD_Result access(void* self, MHD_Connection* connection, const char* path,
                             const char* method, const char* /*version*/, const char* uploadData,
                             size_t* uploadDataSize, void** context) {
        auto& server = *static_cast<HttpServer*>(self);
        if (!*context) {
            auto* state = new HttpServer::Connection;
            state->request = HttpRequest::fromConnection(connection, method, path);
            state->request.withPeerAddress(clientAddress(state->request.peerAddress(),
                                                         state->request.header("X-Forwarded-For"),
                                                         server.limits_.trustedProxy));
            *context = state;
            ++server.requestsInFlight_;
            const std::optional<QByteArray> length = state->request.header("Content-Length");
            if (length && length->trimmed().toLongLong() > server.limits_.maxBodyBytes)
                return answerEarly(server, *state, connection);
            return MHD_YES;
        }
        auto& state = *static_cast<HttpServer::Connection*>(*context);
        if (state.answeredEarly) {
            *uploadDataSize = 0;
            return MHD_YES;
        }
        if (state.ready)
            return sendNoted(state, *state.ready, connection);
        if (state.answer)
            return sendNoted(state, *state.answer, connection);
        // A request not finished in time is dropped, however it trickles in.
        if (Clock::now() - state.started >
            std::chrono::seconds(server.limits_.requestTimeoutSeconds))
            return MHD_NO;
        if (*uploadDataSize > 0) {
            if (state.request.body().size() + static_cast<qint64>(*uploadDataSize) >
                server.limits_.maxBodyBytes)
                return answerEarly(server, state, connection);
            state.request.appendBody(uploadData, *uploadDataSize);
            *uploadDataSize = 0;
            return MHD_YES;
        }
        return dispatch(server, state, connection);
    }

    static MHD_Result answerEarly(HttpServer& server, HttpServer::Connection& state,
                                  MHD_Connection* connection) {
        state.answeredEarly = true;
        const HttpResponse tooLarge =
            HttpResponse::error(413, QString("Запись больше %1 байт: сервер её не читает.")
                                         .arg(server.limits_.maxBodyBytes));
        return sendNoted(state, tooLarge, connection);
    }

    static MHD_Result dispatch(HttpServer& server, HttpServer::Connection& state,
                               MHD_Connection* connection) {
        WorkerPool* pool = server.readers_.get();
        WorkerPool::Job job;
        if (isUpload(state.request)) {
            if (std::optional<HttpResponse> refusal =
                    refuseUploadEarly(state.request, server.guards_))
                return sendNoted(state, *refusal, connection);
            QByteArray hash = sha256Hex(state.request.body());
            if (!server.guards_.stored.mayBeStored(hash)) {
                pool = server.verifiers_.get();
                job = [&server, &state, connection,
                       hash = std::move(hash)](ResultStore& /*unused*/) {
                    playThenHandOver(server, state, connection, hash);
                };
            } else if (server.lookUpOnWriters_) {
                pool = server.writers_.get();
                job = [&server, &state, connection, hash = std::move(hash)](ResultStore& store) {
                    lookUpThenHandOver(server, state, connection, store, hash);
                };
            } else {
                pool = server.verifiers_.get();
                job = [&server, &state, connection, hash = std::move(hash)](ResultStore& store) {
                    lookUpThenPlay(server, state, connection, store, hash);
                };
            }
        } else {
            if (server.pages_.keepsAnything())
                state.pageKey = tablePageKey(state.request);
            if (state.pageKey)
                if (const auto kept = server.pages_.find(*state.pageKey, Clock::now()))
                    return sendNoted(state, *kept, connection);
            job = [&server, &state, connection](ResultStore& store) {
                read(server, state, store);
                MHD_resume_connection(connection);
            };
        }
        // Suspended before the job is posted, so that a worker's resume
        // never comes first.
        MHD_suspend_connection(connection);
        state.suspended = true;
        if (!pool->tryPost(std::move(job))) {
            state.answer = busy("Сервер занят проверкой других записей; повторите позже.");
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    // A reader's answer; a page of the table is kept for the next readers,
    // and a withdrawal drops every page kept before it is answered.
    static void read(HttpServer& server, HttpServer::Connection& state, ResultStore& store) {
        // Queued behind the reader that read the same page: its page, not
        // one more reading of the same rows.
        if (state.pageKey) {
            state.ready = server.pages_.find(*state.pageKey, Clock::now());
            if (state.ready)
                return;
        }
        const AnswerCache::Ticket ticket = server.pages_.ticket(Clock::now());
        state.answer = handleRequest(state.request, store, server.guards_);
        const bool done = state.answer->status() == 200;
        if (done && state.pageKey) {
            state.ready = ReadyAnswer::from(*state.answer);
            server.pages_.keep(*state.pageKey, ticket, state.ready);
        } else if (done && isWithdrawal(state.request)) {
            server.pages_.tableChanged();
        }
    }

    // A writer looks up a replay the server remembers stored: found, it is
    // answered from the table; gone since (withdrawn), it goes to a
    // verifier. The look-up, a round trip to PostgreSQL, keeps no verifier
    // from playing.
    static void lookUpThenHandOver(HttpServer& server, HttpServer::Connection& state,
                                   MHD_Connection* connection, ResultStore& store,
                                   const QByteArray& hash) {
        try {
            if (std::optional<HttpResponse> answer =
                    answerSentBefore(state.request, hash, store, server.guards_.stored)) {
                state.answer = std::move(*answer);
            } else {
                WorkerPool::Job play = [&server, &state, connection,
                                        hash](ResultStore& /*unused*/) {
                    playThenHandOver(server, state, connection, hash);
                };
                if (server.verifiers_->tryPost(std::move(play)))
                    return;
                state.answer = busy("Сервер занят проверкой других записей; повторите позже.");
            }
        } catch (...) {
            state.answer = answerToFailure(std::current_exception());
        }
        MHD_resume_connection(connection);
    }

    // SQLite's look-up is a call in process: the verifier makes it itself
    // rather than wait for its one writer.
    static void lookUpThenPlay(HttpServer& server, HttpServer::Connection& state,
                               MHD_Connection* connection, ResultStore& store,
                               const QByteArray& hash) {
        try {
            state.answer = answerSentBefore(state.request, hash, store, server.guards_.stored);
        } catch (...) {
            state.answer = answerToFailure(std::current_exception());
        }
        if (state.answer) {
            MHD_resume_connection(connection);
            return;
        }
        playThenHandOver(server, state, connection, hash);
    }

    // The verifier plays the replay and frees its slot at once: the commit,
    // a wait on the database's disk, is a writer's, and the client is
    // answered only after it.
    static void playThenHandOver(HttpServer& server, HttpServer::Connection& state,
                                 MHD_Connection* connection, const QByteArray& hash) {
        try {
            VerifiedUpload verified = playUpload(state.request, hash, server.guards_);
            if (auto* answer = std::get_if<HttpResponse>(&verified)) {
                state.answer = std::move(*answer);
            } else {
                const auto ticket = server.commits_.put(
                    {std::get<NewResult>(std::move(verified)), &state, connection});
                if (server.writers_->tryPost([&server](ResultStore& writerStore) {
                        commitWaiting(server, writerStore);
                    }))
                    return;
                // No writer's job for it: answered here, unless a writer
                // already took it with others.
                if (!server.commits_.takeBack(ticket))
                    return;
                state.answer = busy("Сервер занят записью других результатов; повторите позже.");
            }
        } catch (...) {
            state.answer = answerToFailure(std::current_exception());
        }
        MHD_resume_connection(connection);
    }

    // A writer commits the proven uploads waiting, many in one statement
    // when the writers were busy while they came, and answers each.
    static void commitWaiting(HttpServer& server, ResultStore& store) {
        std::vector<HttpServer::WaitingCommit> waiting = server.commits_.take(MostCommittedAtOnce);
        if (waiting.empty())
            return;
        std::vector<NewResult> proven;
        proven.reserve(waiting.size());
        for (HttpServer::WaitingCommit& commit : waiting)
            proven.push_back(std::move(commit.result));
        std::vector<HttpResponse> answers;
        try {
            answers = storeUploads(proven, store, server.guards_.stored);
        } catch (...) {
            // Out of memory making the answers: no client is left waiting.
            answers.assign(waiting.size(), answerToFailure(std::current_exception()));
        }
        // A new result: the pages kept go before anyone hears of it.
        if (std::any_of(answers.begin(), answers.end(),
                        [](const HttpResponse& answer) { return answer.status() == 201; }))
            server.pages_.tableChanged();
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            waiting[i].state->answer = std::move(answers[i]);
            MHD_resume_connection(waiting[i].connection);
        }
    }

    static HttpResponse busy(const QString& sentence) {
        return HttpResponse::error(503, sentence).retryAfter(1);
    }

    static void completed(void* self, MHD_Connection* /*connection*/, void** context,
                          MHD_RequestTerminationCode /*code*/) {
        auto* state = static_cast<HttpServer::Connection*>(*context);
        if (!state)
            return;
        RequestSummary summary = summaryOf(state->request);
        summary.status = state->status;
        summary.bytes = state->bytes;
        summary.milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - state->started).count();
        RequestLog::request(summary);
        delete state;
        *context = nullptr;
        --static_cast<HttpServer*>(self)->requestsInFlight_;
    }
};

HttpServer::HttpServer(int listeningSocket, const ServerLimits& limits, const DatabaseUrl& url)
    : limits_(limits), guards_(limits),
      pages_(std::chrono::milliseconds(limits.pageCacheMs), MostPagesKept),
      lookUpOnWriters_(url.kind == DatabaseUrl::Kind::Postgres),
      verifiers_(std::make_unique<WorkerPool>("verifier",
                                              limits.verifiers > 0 ? limits.verifiers : cores(),
                                              limits.verificationQueue, url)),
      // A proven upload waits for a writer only while its connection is
      // open: the connections bound the queue.
      writers_(
          std::make_unique<WorkerPool>("writer", writers(limits, url), limits.maxConnections, url)),
      readers_(std::make_unique<WorkerPool>("reader", cores(), ReadQueue, url)) {
    const unsigned threads = static_cast<unsigned>(std::min(cores(), 4));
    daemon_ = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME |
            MHD_USE_ERROR_LOG | MHD_USE_ITC,
        0, nullptr, nullptr, &HttpServerCallbacks::access, this, MHD_OPTION_LISTEN_SOCKET,
        listeningSocket, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits.requestTimeoutSeconds), MHD_OPTION_NOTIFY_COMPLETED,
        &HttpServerCallbacks::completed, this, MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("The HTTP library could not start on the listening socket.");
}

void HttpServer::finishRequestsInFlight() {
    const MHD_socket listening = MHD_quiesce_daemon(daemon_);
    if (listening != MHD_INVALID_SOCKET)
        ::close(listening);
    const auto deadline = Clock::now() + std::chrono::seconds(limits_.requestTimeoutSeconds);
    while (requestsInFlight_ > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

HttpServer::~HttpServer() {
    // The workers finish their queues first and resume every connection
    // they hold: the daemon must not stop with one suspended. A request
    // completed meanwhile finds them stopped and is answered 503.
    verifiers_->stop();
    // After the verifiers: the last of them may still hand a commit over.
    writers_->stop();
    readers_->stop();
    MHD_stop_daemon(daemon_);
}

} // namespace plimtok::server
