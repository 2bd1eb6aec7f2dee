// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace plimtok {

// When to read a file again that keeps changing: once it has been quiet for
// a moment (a save changes it in several steps, and one read after the last
// is enough), yet at least every `longestWaitMs` while the changes go on,
// so that a writer that never pauses does not leave the window stale.
class ReloadPacer : public QObject {
    Q_OBJECT
  public:
    ReloadPacer(int quietMs, int longestWaitMs, QObject* parent = nullptr);

    // The file changed.
    void changed();

  signals:
    void reload();

  private:
    QTimer timer_;
    QElapsedTimer firstChange_; // of the changes not yet read
    int quietMs_;
    int longestWaitMs_;
};

} // namespace plimtok
