// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the replay of a game the rules played and saved to a file, for the
// tests that send one with tools of their own (curl and openssl):
//   serverWriteSavedReplay FILE [SEED]

#include "SavedGame.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: serverWriteSavedReplay FILE [SEED]\n", stderr);
        return 2;
    }
    const unsigned seed = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    const QByteArray bytes = plimtok::test::scoredSave(seed).bytes();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
