// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsLoader.h"

#include <QThread>

namespace plimtok {

ResultsLoader::ResultsLoader(std::string path, const RatingLimits& limits, QObject* parent)
    : QObject(parent), path_(std::move(path)), limits_(limits) {}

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
    thread_ = QThread::create([this] { result_ = loadResultsFile(path_, limits_); });
    // QThread::finished comes from the thread; queued, it runs here.
    connect(thread_, &QThread::finished, this, &ResultsLoader::finish, Qt::QueuedConnection);
    thread_->start();
}

void ResultsLoader::finish() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    LoadedResults result = std::move(result_);
    result_ = {};
    // A change during the read: show what was read, and read again.
    if (again_)
        start();
    emit loaded(result);
}

} // namespace plimtok
