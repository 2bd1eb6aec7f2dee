// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSet.h"

#include "CellCode.h"

namespace plimtok {

namespace {
std::string inSet(const char* stem, int graphicsMode) {
    // Only mode 0 picks the "CB" set; any other number gets the standard names. CellStar gives
    // "bonCB.bmp" in mode 0 and "bon.bmp" in mode 1.
    return std::string(stem) + (graphicsMode == AlternateGraphics ? "CB.bmp" : ".bmp");
}
} // namespace

std::string CellPictureName(std::uint8_t cellCode, int graphicsMode) {
    switch (cellCode) {
    case CellEmpty:
        return inSet("nebo", graphicsMode);
    case CellPlayer:
        return inSet("pl", graphicsMode);
    case CellEnemy:
        return inSet("vr", graphicsMode);
    case CellShot:
        return inSet("vis", graphicsMode);
    case CellStar:
        return inSet("bon", graphicsMode);
    default:
        // Callers must check for the empty name before they open a file.
        return {};
    }
}

std::string TitlePictureName(int graphicsMode) {
    return inSet("begin", graphicsMode);
}

} // namespace plimtok
