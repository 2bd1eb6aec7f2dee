// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"
#include "ResultsFile.h"

#include <QObject>

#include <string>

class QThread;

namespace plimtok {

// Reads the rating file on a thread of its own, so the window keeps
// painting while two million lines are read. One read at a time: a request
// during a read is remembered, and one more read follows it, so the file's
// last state is always the one shown in the end.
class ResultsLoader : public QObject {
    Q_OBJECT
  public:
    explicit ResultsLoader(std::string path, const RatingLimits& limits = {},
                           QObject* parent = nullptr);
    ~ResultsLoader() override;
    ResultsLoader(const ResultsLoader&) = delete;
    ResultsLoader& operator=(const ResultsLoader&) = delete;

    const std::string& path() const { return path_; }
    const RatingLimits& limits() const { return limits_; }

    void load();
    bool isLoading() const { return thread_ != nullptr; }

  signals:
    void loaded(const plimtok::LoadedResults& results);

  private:
    void start();
    void finish();

    std::string path_;
    RatingLimits limits_;
    QThread* thread_ = nullptr;
    bool again_ = false;
    LoadedResults result_; // written by the thread, read after it finished
};

} // namespace plimtok
