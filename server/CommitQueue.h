// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace plimtok::server {

// Proven uploads waiting for their commit, which a writer takes many at a
// time: one commit, one statement, for all those that came while the
// writers were busy. For each one put in, one writer's job is posted to
// take some; a job that finds the queue emptied by another takes nothing.
// Safe from any thread.
template <typename Item> class CommitQueue {
  public:
    using Ticket = std::uint64_t;

    Ticket put(Item item) {
        const std::lock_guard lock(mutex_);
        waiting_.emplace_back(++lastTicket_, std::move(item));
        return lastTicket_;
    }

    // Back out, when no writer's job could be posted for it: false when a
    // writer has taken it already, and will answer it.
    bool takeBack(Ticket ticket) {
        const std::lock_guard lock(mutex_);
        for (auto at = waiting_.begin(); at != waiting_.end(); ++at)
            if (at->first == ticket) {
                waiting_.erase(at);
                return true;
            }
        return false;
    }

    // The oldest, at most `most` of them.
    std::vector<Item> take(std::size_t most) {
        const std::lock_guard lock(mutex_);
        std::vector<Item> taken;
        while (!waiting_.empty() && taken.size() < most) {
            taken.push_back(std::move(waiting_.front().second));
            waiting_.pop_front();
        }
        return taken;
    }

  private:
    std::mutex mutex_;
    std::deque<std::pair<Ticket, Item>> waiting_;
    Ticket lastTicket_ = 0;
};

} // namespace plimtok::server
