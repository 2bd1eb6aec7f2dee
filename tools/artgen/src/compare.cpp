// SPDX-License-Identifier: GPL-3.0-or-later
// artcompare: whether a drawn icon is the shipped one, up to the rounding of
// anti-aliased painting (PictureTolerance.h).
//   artcompare <shipped.png> <drawn.png>
// Exits 0 when they match, 1 with the difference when they do not.

#include "PictureTolerance.h"

#include <QImage>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artcompare <shipped.png> <drawn.png>\n");
        return 2;
    }
    const QString difference = artgen::iconDifference(QImage(argv[1]), QImage(argv[2]));
    if (difference.isEmpty())
        return 0;
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(difference));
    return 1;
}
