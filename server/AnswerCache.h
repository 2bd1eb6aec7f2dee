// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHashFunctions>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace plimtok::server {

class HttpRequest;
class ReadyAnswer;

// Rendered pages of the table (the API's list and the web page) kept for a
// moment: the first page by score is what nearly every visitor asks for,
// and it is the same for all of them. A kept page is served only while
//  - this process has committed no new result and withdrawn none since its
//    rows were read: tableChanged() drops every page at once, before the
//    upload or the withdrawal is answered; and
//  - it is younger than the max-age: a result another server process on the
//    same database commits or withdraws shows after at most that long.
// Any thread may use it.
class AnswerCache {
  public:
    using Clock = std::chrono::steady_clock;

    // A max-age of zero keeps nothing. At most mostPages are kept: a
    // crawler walking every page displaces only the oldest.
    AnswerCache(std::chrono::milliseconds maxAge, std::size_t mostPages);

    bool keepsAnything() const { return maxAge_.count() > 0; }

    // Taken before a page's rows are read: the page is kept as of then.
    struct Ticket {
        quint64 changes = 0;
        Clock::time_point readAt;
    };
    Ticket ticket(Clock::time_point now) const;

    std::shared_ptr<const ReadyAnswer> find(const QByteArray& key, Clock::time_point now) const;
    void keep(const QByteArray& key, const Ticket& readAs, std::shared_ptr<const ReadyAnswer> page);
    // This process committed or withdrew a result.
    void tableChanged();

  private:
    struct Kept {
        std::shared_ptr<const ReadyAnswer> page;
        Ticket readAs;
    };
    bool fresh(const Kept& kept, Clock::time_point now) const;

    const std::chrono::milliseconds maxAge_;
    const std::size_t mostPages_;
    mutable std::mutex mutex_;
    quint64 changes_ = 0;
    std::unordered_map<QByteArray, Kept> pages_;
};

// The key a request for a page of the table is kept under: the page (API or
// web) with its order, name and number as read; nothing for any other
// request, or one the page would refuse.
std::optional<QByteArray> tablePageKey(const HttpRequest& request);

} // namespace plimtok::server
