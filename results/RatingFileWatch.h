// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace plimtok {

// Tells when a rating file may have changed on disk. A save replaces the
// file with a rename and an editor may write it in several steps, so a
// change is told once the changes have settled.
class RatingFileWatch : public QObject {
    Q_OBJECT
  public:
    explicit RatingFileWatch(const QString& fileName, QObject* parent = nullptr);

    // Watches the file and its folder; again after each read, since a file
    // put in place by a rename is no longer the one watched.
    void watch();

  signals:
    void changed();

  private:
    QString fileName_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
};

} // namespace plimtok
