// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScoreCountFolder.h"

#include "ResultStore.h"

#include <cstdio>

namespace plimtok::server {

// Runs foldScoreCounts in a loop on a background thread. The destructor sets stopping_ under the
// mutex, wakes the loop and joins, so it waits for the last fold. thread_ is declared last so that
// the members run uses exist before it starts.
ScoreCountFolder::ScoreCountFolder(const DatabaseUrl& url, std::chrono::milliseconds interval)
    : thread_([this, url, interval] { run(url, interval); }) {}

ScoreCountFolder::~ScoreCountFolder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ScoreCountFolder::run(const DatabaseUrl& url, std::chrono::milliseconds interval) {
    // Made inside the thread because a Qt database connection belongs to the thread that opened
    // it.
    ResultStore store(url, "score-count-folder");
    bool failing = false;
    for (bool last = false; !last;) {
        {
            std::unique_lock lock(mutex_);
            // True on a stop, false after a full interval; either way one fold follows, with the
            // mutex released.
            last = wake_.wait_for(lock, interval, [this] { return stopping_; });
        }
        try {
            store.foldScoreCounts();
            failing = false;
        } catch (const std::exception& failure) {
            // Said once a spell of failures: the ranks stay exact meanwhile,
            // only their sums longer.
            if (!failing)
                std::fprintf(stderr, "plimtok-server: the score counts were not folded: %s\n",
                             failure.what());
            failing = true;
        }
    }
}

} // namespace plimtok::server
