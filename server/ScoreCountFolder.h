// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseUrl.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plimtok::server {

// Folds the score counts the uploads append (ResultStore::foldScoreCounts)
// on a thread and a connection of its own, once an interval, so that the
// rank of a score sums a few hundred rows and not every upload since the
// server started. A fold the database refuses is tried again at the next.
class ScoreCountFolder {
  public:
    ScoreCountFolder(const DatabaseUrl& url, std::chrono::milliseconds interval);
    // Folds once more before it ends.
    ~ScoreCountFolder();
    ScoreCountFolder(const ScoreCountFolder&) = delete;
    ScoreCountFolder& operator=(const ScoreCountFolder&) = delete;

  private:
    void run(const DatabaseUrl& url, std::chrono::milliseconds interval);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace plimtok::server
