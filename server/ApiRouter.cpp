// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApiRouter.h"

#include "HttpRequest.h"
#include "PageTemplate.h"
#include "PlayerHandler.h"
#include "PlayerPage.h"
#include "ResultHandler.h"
#include "ResultListHandler.h"
#include "ResultPage.h"
#include "ResultStore.h"
#include "TablePage.h"
#include "UploadHandler.h"
#include "WebStyleSheet.h"

#include <cstdio>

namespace plimtok::server {

namespace {

// Turns a request into a response by testing its path against a fixed chain and calling the
// matching handler. handleRequest() runs that chain inside answerGuarded(), so an exception from a
// handler becomes a 503 or 500 through answerToFailure() instead of reaching the caller. Nothing
// is kept here between requests; the store and the upload guards are only passed on.
constexpr qint64 RetryAfterStoreSeconds = 2;

HttpResponse wrongMethod(const QByteArray& allowed) {
    return HttpResponse::error(405, "Этот адрес принимает только " + allowed + ".")
        .withHeader("Allow", allowed);
}

// The path is matched before the method, so a known address with a wrong method gets 405 with its
// Allow header and an unknown one gets 404. HEAD takes the same handlers as GET. The prefixes end
// in a slash: /api/results is the list, while /api/results/ goes on to the single-result branch
// with an empty rest.
HttpResponse routed(const HttpRequest& request, ResultStore& store, UploadGuards& guards) {
    const QByteArray& path = request.path();
    const QByteArray& method = request.method();
    const bool get = method == "GET" || method == "HEAD";
    if (path == "/api/replays")
        return method == "POST" ? handleUpload(request, store, guards) : wrongMethod("POST");
    if (path == "/api/results")
        return get ? listResults(request, store) : wrongMethod("GET");
    if (const QByteArray results = "/api/results/"; path.startsWith(results)) {
        const QByteArray rest = path.mid(results.size());
        // The suffix is 7 bytes long, so 12/replay leaves 12. It is tested before DELETE, so
        // deleting a replay address gets 405 and never reaches withdrawResult().
        if (rest.endsWith("/replay"))
            return get ? sendReplay(request, rest.chopped(7), store) : wrongMethod("GET");
        if (method == "DELETE")
            return withdrawResult(request, rest, store);
        return get ? showResult(request, rest, store) : wrongMethod("GET, DELETE");
    }
    if (const QByteArray players = "/api/players/"; path.startsWith(players))
        return get ? showPlayer(path.mid(players.size()), store) : wrongMethod("GET");
    // The web page: the same table for a browser.
    if (path == "/")
        return get ? showTablePage(request, store) : wrongMethod("GET");
    if (path == "/style.css")
        return get ? sendStyleSheet() : wrongMethod("GET");
    if (const QByteArray results = "/results/"; path.startsWith(results))
        return get ? showResultPage(path.mid(results.size()), store) : wrongMethod("GET");
    if (const QByteArray players = "/players/"; path.startsWith(players))
        return get ? showPlayerPage(path.mid(players.size()), store) : wrongMethod("GET");
    // Unknown addresses outside /api/ get an HTML page, as a browser is likely to be asking.
    if (!path.startsWith("/api/"))
        return htmlError(404, "Такой страницы нет.");
    return HttpResponse::error(404, "Такого адреса у сервера нет.");
}

} // namespace

bool isUpload(const HttpRequest& request) {
    return request.method() == "POST" && request.path() == "/api/replays";
}

bool isWithdrawal(const HttpRequest& request) {
    // Looks at the method and prefix only; the id is left for withdrawResult() to read.
    return request.method() == "DELETE" && request.path().startsWith("/api/results/");
}

HttpResponse handleRequest(const HttpRequest& request, ResultStore& store, UploadGuards& guards) {
    return answerGuarded([&] { return routed(request, store, guards); });
}

HttpResponse answerGuarded(const std::function<HttpResponse()>& handler) {
    try {
        return handler();
    } catch (...) {
        return answerToFailure(std::current_exception());
    }
}

// Rethrows to sort the failure by type, so the pointer must not be null. The cause goes to stderr,
// while the client gets only a general sentence. An unavailable store returns 503 with a retry
// time of 2 seconds; the other two branches fall through to the 500.
HttpResponse answerToFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const StoreUnavailable& away) {
        std::fprintf(stderr, "plimtok-server: %s\n", away.what());
        return HttpResponse::error(503, "База результатов недоступна; повторите позже.")
            .retryAfter(RetryAfterStoreSeconds);
    } catch (const std::exception& failed) {
        std::fprintf(stderr, "plimtok-server: %s\n", failed.what());
    } catch (...) {
        std::fprintf(stderr, "plimtok-server: a request failed with no message\n");
    }
    return HttpResponse::error(500, "Сервер не смог ответить на этот запрос.");
}

} // namespace plimtok::server
