// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsLoader.h"

#include <QThread>

namespace plimtok {

ResultsLoader::ResultsLoader(std::string path, const RatingLimits& limits,
                             std::size_t firstBlockLines, QObject* parent)
    : QObject(parent), path_(std::move(path)), limits_(limits), firstBlockLines_(firstBlockLines) {}

ResultsLoader::~ResultsLoader() {
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void ResultsLoader::load() {
    if (thread_) {
        again_ = true;
        return;
    }
    start();
}

void ResultsLoader::start() {
    again_ = false;
    const std::size_t firstBlockLines = readBefore_ ? 0 : firstBlockLines_;
    readBefore_ = true;
    thread_ = QThread::create([this, firstBlockLines] {
        // Emitted from this thread: Qt queues it to the window's, where it
        // arrives before the end of the read does.
        const FirstBlock firstBlock{firstBlockLines,
                                    [this](const std::shared_ptr<const ResultTable>& table) {
                                        emit firstBlockLoaded(table);
                                    }};
        const std::lock_guard lock(handOver_);
        result_ = loadResultsFile(path_, limits_, &firstBlock, &last_);
    });
    // QThread::finished comes from the thread; queued, it runs here.
    connect(thread_, &QThread::finished, this, &ResultsLoader::finish, Qt::QueuedConnection);
    thread_->start();
}

void ResultsLoader::finish() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    LoadedResults result;
    {
        const std::lock_guard lock(handOver_);
        result = std::move(result_);
        result_ = {};
        last_ = result;
    }
    // A change during the read: show what was read, and read again, from
    // where this read ended if the file only grew.
    if (again_)
        start();
    emit loaded(result);
}

} // namespace plimtok
