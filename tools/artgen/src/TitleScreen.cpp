// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleScreen.h"

#include "SeededRandom.h"
#include "Sprites.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artgen {
namespace {

// The picture's size in pixels. The planet, moon and scene have fixed positions that do not follow
// it, so another size means placing them again.
constexpr int width = 900;
constexpr int height = 600;

// Covers the whole image with opaque colour, which has to come first because a new QImage starts
// with undefined pixels. The nebulae are translucent and only tint the sky.
void paintBackdrop(QPainter& painter) {
    QLinearGradient sky(QPointF(0, 0), QPointF(0, height));
    sky.setColorAt(0.0, QColor(4, 6, 24));
    sky.setColorAt(0.6, QColor(14, 14, 52));
    sky.setColorAt(1.0, QColor(34, 18, 70));
    painter.fillRect(QRect(0, 0, width, height), sky);

    struct Nebula {
        QPointF centre;
        double radius;
        QColor colour;
    };
    static const Nebula nebulae[] = {
        {{690, 150}, 260, QColor(150, 40, 160, 55)},
        {{230, 470}, 300, QColor(30, 90, 190, 60)},
        {{520, 330}, 220, QColor(40, 150, 170, 30)},
    };
    painter.setPen(Qt::NoPen);
    for (const Nebula& nebula : nebulae) {
        QRadialGradient glow(nebula.centre, nebula.radius);
        glow.setColorAt(0.0, nebula.colour);
        QColor clear = nebula.colour;
        clear.setAlpha(0);
        // The rim keeps the nebula's colour at alpha 0, and gradient and ellipse share one radius,
        // so the glow has run out where the shape ends and no edge shows.
        glow.setColorAt(1.0, clear);
        painter.setBrush(glow);
        painter.drawEllipse(nebula.centre, nebula.radius, nebula.radius);
    }
}

// A glow of 2.2 times `size` under a cross with arms of 3 times `size`: for size 2, a radius of
// 4.4 and arms of 6 pixels. It leaves a coloured pen on the painter, so code that fills shapes
// next has to set the pen again.
void paintTwinkle(QPainter& painter, QPointF at, double size, const QColor& colour) {
    QRadialGradient glow(at, size * 2.2);
    glow.setColorAt(0.0, colour);
    glow.setColorAt(1.0, QColor(colour.red(), colour.green(), colour.blue(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(at, size * 2.2, size * 2.2);
    painter.setPen(QPen(colour, 0.8));
    painter.drawLine(at - QPointF(size * 3, 0), at + QPointF(size * 3, 0));
    painter.drawLine(at - QPointF(0, size * 3), at + QPointF(0, size * 3));
}

// Stars stay out of the arrow's place and from behind the small lettering.
bool keptClear(QPointF at) {
    // The last three areas surround text centred at y 100, 320 and 560 by paintArrowPad and
    // renderTitle, and have to move with it. The arrow's margin of 14 takes in the pad's frame at
    // 6 and leaves 8 more. That is enough for the 6 pixel arms of a size 2 twinkle, which matters
    // because only a star's centre is tested.
    static const QRectF clearAreas[] = {
        QRectF(titleArrowPlace).adjusted(-14, -14, 14, 14),
        {15, 88, 180, 24},   // the hint under the arrow
        {150, 292, 600, 56}, // the line under the logo
        {230, 540, 440, 40}, // the key hints
    };
    for (const QRectF& area : clearAreas) {
        if (area.contains(at))
            return true;
    }
    return false;
}

void paintStarfield(QPainter& painter) {
    // The fixed seed makes a rerun draw the same sky.
    SeededRandom random(1987);
    static const QColor tints[] = {QColor(255, 255, 255), QColor(200, 220, 255),
                                   QColor(255, 240, 200), QColor(255, 210, 210)};
    for (int i = 0; i < 520; ++i) {
        const QPointF at(random.between(0, width), random.between(0, height));
        const double roll = random.unit();
        const QColor tint = tints[random.next() % 4];
        // Tested after position, roll and tint are drawn, so a skipped dot uses up as many random
        // numbers as a painted one. A twinkle draws one more for its size, so an area that drops
        // one shifts the stars after it.
        if (keptClear(at))
            continue;
        if (roll < 0.975) {
            QColor dot = tint;
            // Squaring the roll keeps the lower rolls faint: 0.5 gives alpha 40 + 50 = 90, 0.9
            // gives 40 + 162 = 202.
            dot.setAlpha(int(40 + 200 * roll * roll));
            // Set for each dot, since an earlier twinkle leaves its pen behind and would outline
            // the dot.
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            const double size = roll > 0.85 ? 0.9 : 0.6;
            painter.drawEllipse(at, size, size);
        } else {
            paintTwinkle(painter, at, random.between(1.2, 2.0), tint);
        }
    }
}

void paintPlanet(QPainter& painter) {
    // The centre lies below the picture's bottom edge, so only the top of the globe shows, from y
    // 700 - 270 = 430 down.
    const QPointF centre(860, 700);
    const double radius = 270;
    QRadialGradient atmosphere(centre, radius + 30);
    // This stop is at the disc's rim, 270 / 300 = 0.9. Inside it the gradient holds the same
    // colour, which the opaque surface then covers, leaving a 30 pixel ring of haze that fades
    // outwards.
    atmosphere.setColorAt(radius / (radius + 30), QColor(90, 170, 255, 110));
    atmosphere.setColorAt(1.0, QColor(90, 170, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(atmosphere);
    painter.drawEllipse(centre, radius + 30, radius + 30);

    QRadialGradient surface(centre + QPointF(-120, -150), radius * 1.5);
    surface.setColorAt(0.0, QColor(90, 120, 200));
    surface.setColorAt(0.45, QColor(40, 50, 120));
    surface.setColorAt(1.0, QColor(10, 10, 35));
    painter.setBrush(surface);
    painter.drawEllipse(centre, radius, radius);

    // Soft cloud bands that bow with the curve of the globe, clipped to the disc.
    painter.save();
    // The clip lasts until the restore below; without that, the moon, logo and text drawn later
    // would be cut to this disc.
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.setClipPath(disc);
    painter.setBrush(Qt::NoBrush);
    for (int band = 0; band < 5; ++band) {
        const double y = centre.y() - radius + 45 + band * 42;
        QPainterPath cloud;
        cloud.moveTo(centre.x() - radius, y + 20);
        cloud.quadTo(centre.x() - radius * 0.2, y + 45, centre.x() + radius, y - 10);
        painter.setPen(QPen(QColor(150, 185, 255, 26), 16 - band * 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(cloud);
    }
    painter.restore();
}

void paintMoon(QPainter& painter) {
    const QPointF centre(770, 120);
    QRadialGradient light(centre + QPointF(-8, -8), 30);
    light.setColorAt(0.0, QColor(235, 230, 215));
    light.setColorAt(0.7, QColor(150, 145, 150));
    light.setColorAt(1.0, QColor(60, 60, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(centre, 22, 22);
    painter.setBrush(QColor(100, 95, 105, 120));
    painter.drawEllipse(centre + QPointF(6, 4), 5, 4);
    painter.drawEllipse(centre + QPointF(-7, 8), 3, 3);
}

// Centres the drawn outlines, not the font's line box, on `centre`. Capitals and text with
// descenders thus both look centred, but their baselines differ.
QPainterPath centredText(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

void paintLogo(QPainter& painter) {
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(150);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    const QPainterPath logo = centredText("PLIMTOK", font, QPointF(width / 2.0, 205));

    // Widest first. The strokes overlap, so the faint orange adds up towards the letters: one
    // layer at 19 pixels from the outline, all three within 8.
    for (const int glow : {38, 26, 16}) {
        painter.strokePath(
            logo, QPen(QColor(255, 140, 40, 22), glow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // The letters' thickness, painted from the farthest copy to the nearest so that each covers
    // the one behind. The red shade rises from 60 at depth 9 to 60 + 72 = 132 at depth 1.
    for (int depth = 9; depth >= 1; --depth) {
        const int shade = 60 + 9 * (9 - depth);
        painter.fillPath(logo.translated(depth * 0.6, depth * 0.9), QColor(shade, shade / 3, 12));
    }

    const QRectF box = logo.boundingRect();
    QLinearGradient gold(box.topLeft(), box.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 252, 215));
    gold.setColorAt(0.45, QColor(255, 215, 70));
    // The short step from 0.45 to 0.52 puts a sharp change of tone across the middle of the
    // letters, like a reflection in metal.
    gold.setColorAt(0.52, QColor(255, 150, 30));
    gold.setColorAt(1.0, QColor(220, 70, 10));
    painter.fillPath(logo, gold);
    painter.strokePath(logo,
                       QPen(QColor(70, 20, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void paintLine(QPainter& painter, const QString& text, int pixelSize, QPointF centre,
               const QColor& colour) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    const QPainterPath path = centredText(text, font, centre);
    // The dark copy goes first, as a shadow that sets the text off from whatever is behind it.
    painter.fillPath(path.translated(1.5, 1.5), QColor(0, 0, 10, 200));
    painter.fillPath(path, colour);
}

void paintScene(QPainter& painter) {
    // An exhaust trail behind the craft, fading towards the left edge.
    for (int i = 0; i < 16; ++i) {
        // The puffs run from (40, 440) to (175, 407), just short of the craft's box at x 180,
        // while alpha grows from 10 to 145.
        const double x = 40 + i * 9.0;
        const double y = 440 - i * 2.2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 170, 60, 10 + i * 9));
        painter.drawEllipse(QPointF(x, y), 2 + i * 0.25, 2 + i * 0.25);
    }
    {
        // The braces end each DesignBox before the next one is made on the same painter.
        DesignBox box(painter, QRectF(180, 360, 120, 120));
        drawCraft(painter);
    }
    const QRectF stars[] = {{340, 380, 48, 48}, {430, 430, 40, 40}, {505, 372, 54, 54}};
    for (const QRectF& place : stars) {
        DesignBox box(painter, place);
        drawStar(painter);
    }
    {
        DesignBox box(painter, QRectF(610, 390, 84, 84));
        drawShot(painter);
    }
    {
        DesignBox box(painter, QRectF(700, 380, 105, 105));
        drawEnemy(painter);
    }
}

void paintArrowPad(QPainter& painter) {
    // The frame stands 6 pixels off the arrow. Its widest stroke reaches 3.5 inwards, so the place
    // the arrow covers keeps its plain background.
    const QRectF pad = QRectF(titleArrowPlace).adjusted(-6, -6, 6, 6);
    painter.setBrush(Qt::NoBrush);
    for (const int glow : {7, 4}) {
        painter.setPen(QPen(QColor(120, 255, 140, 30), glow));
        painter.drawRoundedRect(pad, 8, 8);
    }
    painter.setPen(QPen(QColor(150, 255, 170, 170), 1.2));
    painter.drawRoundedRect(pad, 8, 8);
    paintLine(painter, QString::fromUtf8("нажмите, чтобы начать"), 13,
              QPointF(pad.center().x(), pad.bottom() + 16), QColor(170, 255, 185));
}

} // namespace

// Paints from back to front: the planet and moon have to follow the stars to hide those behind
// them, and the lettering follows the sky. Text needs a QGuiApplication to exist. A long
// `subtitle` is neither wrapped nor shrunk.
QImage renderTitle(const QString& subtitle) {
    QImage title(width, height, QImage::Format_RGB32);
    QPainter painter(&title);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter);
    paintStarfield(painter);
    paintPlanet(painter);
    paintMoon(painter);
    paintLogo(painter);
    paintLine(painter, subtitle, 30, QPointF(width / 2.0, 320), QColor(205, 225, 255));
    paintScene(painter);
    paintLine(painter, QString::fromUtf8("стрелки — полёт     пробел — выстрел"), 19,
              QPointF(width / 2.0, 560), QColor(165, 190, 235));
    paintArrowPad(painter);
    return title;
}

} // namespace artgen
