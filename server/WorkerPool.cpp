// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerPool.h"

#include "ResultStore.h"

namespace plimtok::server {

// Runs posted jobs on a fixed set of threads, at least one, each with its own ResultStore opened
// under a numbered connection name. tryPost queues a job or refuses it, and work takes jobs in
// order, running them with the mutex released. stop wakes the threads and joins them once the
// queue is empty.
WorkerPool::WorkerPool(const QString& name, int threads, int queueLimit, const DatabaseUrl& url)
    : queueLimit_(static_cast<std::size_t>(std::max(0, queueLimit))) {
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back(
            [this, url, connection = name + "-" + QString::number(i)] { work(connection, url); });
}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

bool WorkerPool::tryPost(Job job) {
    {
        const std::lock_guard lock(mutex_);
        // Idle threads add to the limit: with a limit of 0 and two idle, two jobs fit and a third
        // is refused.
        if (stopping_ || queue_.size() >= queueLimit_ + idle_)
            return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::work(const QString& connectionName, const DatabaseUrl& url) {
    ResultStore store(url, connectionName);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        // Stopping, the queue is still worked off: every job answers a client.
        if (queue_.empty())
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        job(store);
        lock.lock();
    }
}

} // namespace plimtok::server
