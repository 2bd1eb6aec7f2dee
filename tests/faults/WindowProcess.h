// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QProcess>
#include <QStringList>

namespace plimtok::test {

// The game's window running in a child process (SaveInTheWindow), started in
// the current directory and driven one command at a time.
class WindowProcess {
  public:
    struct Reply {
        QStringList boxes;        // the text of every box that opened
        QMap<QString, int> state; // running, gameover, score, level, timeleft, richedit
        QByteArray rating;        // the bytes of "Rating.dat", for "rating"
        QString failure;          // why no answer came, empty when one did
    };

    explicit WindowProcess(const QStringList& options);
    ~WindowProcess();
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    Reply command(const QString& line);
    // Ends the window; true when the process exited normally with status 0
    // (a sanitizer's report at exit makes it fail).
    bool quit();

  private:
    QProcess process_;
};

} // namespace plimtok::test
