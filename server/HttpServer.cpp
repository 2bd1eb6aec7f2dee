// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpServer.h"

#include "ApiRouter.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "UploadHandler.h"

#include <chrono>
#include <microhttpd.h>
#include <optional>
#include <stdexcept>
#include <thread>

namespace plimtok::server {

namespace {

using Clock = std::chrono::steady_clock;

int cores() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// Queued answers beyond the workers' own; readers are quick, so their queue
// is as long as the connections are many.
constexpr int ReadQueue = 1024;

} // namespace

// One request on a connection, from its headers to its answer.
struct HttpServer::Connection {
    HttpRequest request;
    Clock::time_point started = Clock::now();
    // Set once an answer was queued before the body was read whole.
    bool answeredEarly = false;
    // The worker's answer, once it is there.
    std::optional<HttpResponse> answer;
    bool suspended = false;
};

struct HttpServerCallbacks {
    static MHD_Result access(void* self, MHD_Connection* connection, const char* path,
                             const char* method, const char* /*version*/, const char* uploadData,
                             size_t* uploadDataSize, void** context) {
        auto& server = *static_cast<HttpServer*>(self);
        if (!*context) {
            auto* state = new HttpServer::Connection;
            state->request = HttpRequest::fromConnection(connection, method, path);
            *context = state;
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
        if (state.answer)
            return state.answer->send(connection) ? MHD_YES : MHD_NO;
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
        return tooLarge.send(connection) ? MHD_YES : MHD_NO;
    }

    static MHD_Result dispatch(HttpServer& server, HttpServer::Connection& state,
                               MHD_Connection* connection) {
        WorkerPool* pool = server.readers_.get();
        WorkerPool::Job job;
        if (isUpload(state.request)) {
            if (std::optional<HttpResponse> refusal =
                    refuseUploadEarly(state.request, server.guards_))
                return refusal->send(connection) ? MHD_YES : MHD_NO;
            pool = server.verifiers_.get();
            job = [&server, &state, connection](ResultStore& store) {
                state.answer = answerGuarded(
                    [&] { return verifyAndStoreUpload(state.request, store, server.guards_); });
                MHD_resume_connection(connection);
            };
        } else {
            job = [&server, &state, connection](ResultStore& store) {
                state.answer = handleRequest(state.request, store, server.guards_);
                MHD_resume_connection(connection);
            };
        }
        // Suspended before the job is posted, so that a worker's resume
        // never comes first.
        MHD_suspend_connection(connection);
        state.suspended = true;
        if (!pool->tryPost(std::move(job))) {
            state.answer = HttpResponse::error(503, "Сервер занят проверкой других записей; "
                                                    "повторите позже.")
                               .retryAfter(1);
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    static void completed(void* /*self*/, MHD_Connection* /*connection*/, void** context,
                          MHD_RequestTerminationCode /*code*/) {
        delete static_cast<HttpServer::Connection*>(*context);
        *context = nullptr;
    }
};

HttpServer::HttpServer(int listeningSocket, const ServerLimits& limits, const DatabaseUrl& url)
    : limits_(limits), guards_(limits),
      verifiers_(std::make_unique<WorkerPool>("verifier",
                                              limits.verifiers > 0 ? limits.verifiers : cores(),
                                              limits.verificationQueue, url)),
      readers_(std::make_unique<WorkerPool>("reader", cores(), ReadQueue, url)) {
    const unsigned threads = static_cast<unsigned>(std::min(cores(), 4));
    daemon_ = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME |
            MHD_USE_ERROR_LOG,
        0, nullptr, nullptr, &HttpServerCallbacks::access, this, MHD_OPTION_LISTEN_SOCKET,
        listeningSocket, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits.requestTimeoutSeconds), MHD_OPTION_NOTIFY_COMPLETED,
        &HttpServerCallbacks::completed, this, MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("The HTTP library could not start on the listening socket.");
}

HttpServer::~HttpServer() {
    // The workers finish their queues first and resume every connection
    // they hold: the daemon must not stop with one suspended. A request
    // completed meanwhile finds them stopped and is answered 503.
    verifiers_->stop();
    readers_->stop();
    MHD_stop_daemon(daemon_);
}

} // namespace plimtok::server
