// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window in a process of its own, driven line by line from its
// standard input, so a test can run it as an ordinary player (not root), or
// with a file-size limit that makes every write past it fail like a full
// disk, without touching its own process.
//
//   SaveInTheWindow [--small-disk KILOBYTES] [--as-player] [--file-size-limit BYTES]
//
// The options take effect in their order: the small disk (a tmpfs over the
// current folder, see SmallDisk.h) needs root, so it comes before --as-player.
//
// Commands, one a line; each answer ends with a line "end":
//   start        a running game of level 90 (it ticks every 100 ms)
//   save         "Сохранить" from the menu
//   play MS      lets the timers run for MS milliseconds
//   fill         fills the small disk to the last byte
//   free         frees it again
//   rating       prints "rating BASE64" with the bytes of "Rating.dat"
//   quit
// Every answer lists the boxes that opened ("box<TAB>text") and the game's
// state afterwards ("state key=value ...").

#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "SmallDisk.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <iostream>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// Root writes any file whatever its permission bits; a player does not.
bool becomePlayer() {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
        ::setuid(nobody->pw_uid) != 0)
        return false;
    // setuid() makes the process undumpable, which would also shut out the
    // leak checker's tracer in a sanitizer build.
    ::prctl(PR_SET_DUMPABLE, 1);
    return ::geteuid() != 0;
}

// Writes past `bytes` fail with EFBIG instead of killing the process.
bool limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void report(MainWindow& form, ModalAnswerer& answerer, std::size_t& boxesReported) {
    for (; boxesReported < answerer.seen.size(); ++boxesReported)
        std::cout << "box\t" << answerer.seen[boxesReported].text.toStdString() << '\n';
    const GameState& state = form.game.state;
    std::cout << "state running=" << (form.redrawTimer->isEnabled() && form.tickTimer->isEnabled())
              << " gameover=" << state.GameOver << " score=" << state.Score
              << " level=" << int{state.Level} << " timeleft=" << state.TimeLeft << '\n'
              << "end\n"
              << std::flush;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--small-disk" && i + 1 < argc) {
            const std::string why = MoveOntoSmallDisk(std::stol(argv[++i]));
            if (!why.empty()) {
                std::cout << "cannot use a small disk: " << why << '\n';
                return 2;
            }
        }
        if (option == "--as-player" && !becomePlayer()) {
            std::cout << "cannot run as an ordinary user\n";
            return 2;
        }
        if (option == "--file-size-limit" && i + 1 < argc) {
            const unsigned long long limit = std::stoull(argv[++i]);
            if (!limitFileSize(limit)) {
                std::cout << "cannot limit the file size\n";
                return 2;
            }
        }
    }

    QApplication application(argc, argv);
    MainWindow form;
    form.show();
    ModalAnswerer answerer;
    for (int i = 0; i < 100; ++i)
        answerer.then(ModalAnswerer::ok());
    std::size_t boxesReported = 0;

    for (std::string command; std::getline(std::cin, command);) {
        if (command == "start") {
            form.game.state.PlayerName = "Ann";
            form.game.state.Level = 90;
            form.newGameAction->trigger();
        } else if (command == "save") {
            form.saveResultAction->trigger();
        } else if (command.starts_with("play ")) {
            QTest::qWait(std::stoi(command.substr(5)));
        } else if (command == "fill") {
            if (!FillDisk())
                std::cout << "the disk could not be filled\n";
        } else if (command == "free") {
            QFile::remove("filler");
        } else if (command == "rating") {
            QFile rating("Rating.dat");
            if (rating.open(QIODevice::ReadOnly))
                std::cout << "rating " << rating.readAll().toBase64().toStdString() << '\n';
        } else if (command == "quit") {
            break;
        } else {
            std::cout << "unknown command " << command << '\n';
        }
        report(form, answerer, boxesReported);
    }
    return 0;
}
