// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingFileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace plimtok {

namespace {
// A save replaces the file with a rename, an editor may write it in several
// steps: the read waits for the changes to settle this long.
constexpr int ReloadDelayMs = 150;
} // namespace

RatingFileWatch::RatingFileWatch(const QString& fileName, QObject* parent)
    : QObject(parent), fileName_(fileName), watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(ReloadDelayMs);
    connect(settle_, &QTimer::timeout, this, &RatingFileWatch::changed);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
}

// The folder too: a save puts a new file in place by a rename, after which
// the watch on the old file is gone, and a file made later shows there.
void RatingFileWatch::watch() {
    const QFileInfo file(fileName_);
    const QString folder = file.absolutePath();
    if (!watcher_->directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_->addPath(folder);
    // A file that cannot be read cannot be watched either; the folder's
    // watch still sees it replaced or removed.
    if (watcher_->files().contains(file.absoluteFilePath()))
        return;
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    const int probe = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        watcher_->addPath(file.absoluteFilePath());
    }
}

} // namespace plimtok
