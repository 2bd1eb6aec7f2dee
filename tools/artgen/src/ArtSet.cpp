// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtSet.h"

#include "AppIcon.h"
#include "BmpWriter.h"
#include "Explosion.h"
#include "Greyscale.h"
#include "SkyTile.h"
#include "Sprites.h"
#include "StartArrow.h"
#include "TitleScreen.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <stdexcept>

namespace artgen {
namespace {

// Turns the drawing functions into files on disk, in two independent runs: writeAssets for the
// game's pictures and writeResources for the title, arrow and icons. Each run creates its folder
// first, then renders pictures in memory and writes them one by one. A failed step throws
// std::runtime_error, which ends the run and leaves the files already written in place. File names
// are fixed, so a repeated run into the same folder replaces the previous output.
constexpr int cellSide = 30;
constexpr int iconSizes[] = {16, 32, 48, 64, 128, 256};

const QString welcomeLine = QString::fromUtf8("Добро пожаловать в звёздный рейс!");
const QString gameLine = QString::fromUtf8("Собери звёзды — берегись врагов!");

using DrawObject = void (*)(QPainter&);

struct CellPicture {
    const char* name; // without ".bmp"; the black-and-white twin adds "CB"
    DrawObject draw;  // nullptr for the empty sky
};

constexpr CellPicture cellPictures[] = {
    {"nebo", nullptr}, {"pl", drawCraft}, {"vr", drawEnemy}, {"vis", drawShot}, {"bon", drawStar},
};

// The new image holds undefined pixels, so the sky must cover the whole cell before the object is
// drawn over it.
QImage cellPicture(DrawObject draw) {
    QImage cell(cellSide, cellSide, QImage::Format_RGB32);
    QPainter painter(&cell);
    fillWithSky(painter, cell.rect());
    if (draw)
        draw(painter);
    return cell;
}

// An explosion over sky laid on the board's grid, so its corners match the
// cells around it.
QImage explosionPicture(int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    QPainter painter(&picture);
    fillWithSky(painter, picture.rect());
    // With a side of 90 the centre is (45, 45) and the radius 43, which keeps a 2-pixel rim of
    // plain sky.
    drawExplosion(painter, QPointF(side / 2.0, side / 2.0), side / 2.0 - 2);
    return picture;
}

QString in(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

void writePair(const QImage& picture, const QString& dir, const QString& name) {
    writeBmp24(picture, in(dir, name + ".bmp"));
    writeBmp24(toGreyscale(picture), in(dir, name + "CB.bmp"));
}

// mkpath also creates missing parents and succeeds when the folder already exists, so repeated
// runs pass.
void makeDir(const QString& dir) {
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create " + dir.toStdString());
}

} // namespace

void writeAssets(const QString& assetsDir) {
    makeDir(assetsDir);
    for (const CellPicture& cell : cellPictures)
        writePair(cellPicture(cell.draw), assetsDir, cell.name);
    writePair(renderTitle(gameLine), assetsDir, "begin");
    writeBmp24(explosionPicture(90), in(assetsDir, "boom.bmp"));

    // Opening with Truncate is enough to leave a file of zero bytes; anything stored there earlier
    // is lost.
    QFile rating(in(assetsDir, "Rating.dat"));
    if (!rating.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot create " + rating.fileName().toStdString());
}

void writeResources(const QString& resourcesDir) {
    makeDir(resourcesDir);
    // Kept in a variable because the arrow is cut out of this same picture and has to match it.
    const QImage title = renderTitle(welcomeLine);
    writeBmp24(title, in(resourcesDir, "title.bmp"));
    writeBmp24(renderStartArrow(title), in(resourcesDir, "arrow.bmp"));

    for (const int size : iconSizes) {
        const QString sizeDir = in(resourcesDir, QString("icons/hicolor/%1x%1/apps").arg(size));
        makeDir(sizeDir);
        const QImage icon = renderAppIcon(size);
        if (!icon.save(in(sizeDir, "plimtok.png"), "PNG"))
            throw std::runtime_error("cannot write the " + std::to_string(size) + " pixel icon");
        if (size == 32 && !icon.save(in(resourcesDir, "icon-32.png"), "PNG"))
            throw std::runtime_error("cannot write icon-32.png");
    }
}

} // namespace artgen
