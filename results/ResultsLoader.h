// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"
#include "ResultsFile.h"

#include <QObject>

#include <mutex>
#include <string>

class QThread;

namespace plimtok {

// Reads the rating file on a thread of its own, so the window keeps
// painting while two million lines are read. One read at a time: a request
// during a read is remembered, and one more read follows it, so the file's
// last state is always the one shown in the end.
//
// The first read also hands over the results of the file's first
// `firstBlockLines` lines as soon as they are read, so a window with
// nothing to show yet has rows at once. Later reads do not: the window
// shows the whole of the last read until the next one is done.
class ResultsLoader : public QObject {
    Q_OBJECT
  public:
    explicit ResultsLoader(std::string path, const RatingLimits& limits = {},
                           std::size_t firstBlockLines = 0, QObject* parent = nullptr);
    ~ResultsLoader() override;
    ResultsLoader(const ResultsLoader&) = delete;
    ResultsLoader& operator=(const ResultsLoader&) = delete;

    const std::string& path() const { return path_; }
    const RatingLimits& limits() const { return limits_; }

    void load();
    bool isLoading() const { return thread_ != nullptr; }

  signals:
    // Emitted from the reading thread: connect it queued, or to an object
    // of the window's thread.
    void firstBlockLoaded(const std::shared_ptr<const plimtok::ResultTable>& table);
    void loaded(const plimtok::LoadedResults& results);

  private:
    void start();
    void finish();

    std::string path_;
    RatingLimits limits_;
    std::size_t firstBlockLines_;
    bool readBefore_ = false;
    QThread* thread_ = nullptr;
    bool again_ = false;
    // Held by the thread while it reads and by finish() while it takes the
    // result. QThread::wait() already orders the two, but on a futex that
    // ThreadSanitizer cannot see (Debian's Qt is not built for it); the
    // mutex makes the hand-over one it sees, and costs one uncontended lock.
    std::mutex handOver_;
    LoadedResults result_; // written by the thread, read after it finished
    LoadedResults last_;   // the last read that gave a table
};

} // namespace plimtok
