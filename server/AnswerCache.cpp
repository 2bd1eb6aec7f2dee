// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerCache.h"

#include "HttpRequest.h"
#include "TableQuery.h"

#include <algorithm>

namespace plimtok::server {

// Keeps rendered table pages until the table changes or they grow too old. A caller takes ticket()
// before reading rows, then hands the finished page and that ticket to keep(); find() returns the
// page while the ticket's change count is current and its age is under maxAge_. tableChanged()
// raises the count under the same mutex, so rows read before a change cannot be stored after it.
AnswerCache::AnswerCache(std::chrono::milliseconds maxAge, std::size_t mostPages)
    : maxAge_(maxAge), mostPages_(std::max<std::size_t>(1, mostPages)) {}

AnswerCache::Ticket AnswerCache::ticket(Clock::time_point now) const {
    const std::lock_guard lock(mutex_);
    return {changes_, now};
}

// Reads changes_, so callers must hold mutex_. With a max-age of 1000 ms a page read 999 ms ago is
// fresh and one read 1000 ms ago is not.
bool AnswerCache::fresh(const Kept& kept, Clock::time_point now) const {
    return kept.readAs.changes == changes_ && now - kept.readAs.readAt < maxAge_;
}

std::shared_ptr<const ReadyAnswer> AnswerCache::find(const QByteArray& key,
                                                     Clock::time_point now) const {
    const std::lock_guard lock(mutex_);
    const auto kept = pages_.find(key);
    if (kept == pages_.end() || !fresh(kept->second, now))
        return nullptr;
    return kept->second.page;
}

void AnswerCache::keep(const QByteArray& key, const Ticket& readAs,
                       std::shared_ptr<const ReadyAnswer> page) {
    if (!keepsAnything() || !page)
        return;
    const std::lock_guard lock(mutex_);
    // Read before a change this process made since: stale already.
    if (readAs.changes != changes_)
        return;
    if (pages_.size() >= mostPages_ && !pages_.contains(key)) {
        std::erase_if(pages_,
                      [&](const auto& entry) { return !fresh(entry.second, readAs.readAt); });
        // Nothing had expired, so the oldest reading goes. mostPages_ is at least 1, so the map is
        // not empty here.
        if (pages_.size() >= mostPages_)
            pages_.erase(
                std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
                    return a.second.readAs.readAt < b.second.readAs.readAt;
                }));
    }
    // A new key gets an empty Kept, whose null page skips the comparison below.
    Kept& kept = pages_[key];
    // A page read earlier than the one kept is no news.
    if (kept.page && kept.readAs.readAt > readAs.readAt)
        return;
    kept = {std::move(page), readAs};
}

void AnswerCache::tableChanged() {
    const std::lock_guard lock(mutex_);
    ++changes_;
    pages_.clear();
}

std::optional<QByteArray> tablePageKey(const HttpRequest& request) {
    if (request.method() != "GET" && request.method() != "HEAD")
        return std::nullopt;
    const QByteArray& path = request.path();
    if (path != "/api/results" && path != "/")
        return std::nullopt;
    TableQuery query;
    // The key is built from the query as read, and GET and HEAD share it.
    if (readTableQuery(request, query) != TableQueryFault::None)
        return std::nullopt;
    // The name last: it may hold any byte but the path and order do not.
    return path + '\n' + query.orderWord + '\n' + QByteArray::number(query.page) + '\n' +
           query.name.toUtf8();
}

} // namespace plimtok::server
