// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseUrl.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plimtok::server {

class ResultStore;

// A fixed number of threads, each with its own connection to the store,
// taking jobs from a bounded queue: work beyond the queue is refused at
// once, never left to pile up.
class WorkerPool {
  public:
    using Job = std::function<void(ResultStore&)>;

    WorkerPool(const QString& name, int threads, int queueLimit, const DatabaseUrl& url);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full or the pool stopped: the job was not taken.
    bool tryPost(Job job);
    // Works off the queue, then ends the threads; later jobs are refused.
    void stop();

  private:
    void work(const QString& connectionName, const DatabaseUrl& url);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::size_t queueLimit_;
    // Threads waiting for a job: a job they take at once does not queue.
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace plimtok::server
