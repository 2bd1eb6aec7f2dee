// SPDX-License-Identifier: GPL-3.0-or-later
// artgen: draws the game's pictures.
//   artgen <assets-dir> <resources-dir>
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include "ArtSet.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: artgen <assets-dir> <resources-dir>\n");
        return 2;
    }
    // The lettering is drawn in DejaVu Sans; a substitute font would change the art.
    if (QFontInfo(QFont("DejaVu Sans")).family() != "DejaVu Sans") {
        std::fprintf(stderr, "artgen: the DejaVu Sans font is missing (fonts-dejavu-core)\n");
        return 1;
    }
    try {
        artgen::writeAssets(args[1]);
        artgen::writeResources(args[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
