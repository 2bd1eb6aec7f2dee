// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadableDisplayField.h"

#include "ContrastRatio.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace plimtok {

QColor ReadableGreyOn(QColor background, double contrast) {
    const QRgb field = background.rgb();
    const bool lightField = RelativeLuminance(field) >= 0.5;
    // From the field's own shade towards black (or white), the first grey
    // far enough away.
    for (int step = 0; step <= 255; ++step) {
        const int level = lightField ? 255 - step : step;
        const QRgb grey = qRgb(level, level, level);
        if (ContrastRatio(grey, field) >= contrast &&
            (lightField ? level <= qGray(field) : level >= qGray(field)))
            return QColor(grey);
    }
    return lightField ? QColor(Qt::black) : QColor(Qt::white);
}

void KeepDisabledTextReadable(QWidget& field) {
    QPalette palette = field.palette();
    const QColor background = palette.color(QPalette::Disabled, QPalette::Base);
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     ReadableGreyOn(background, ReadableContrast));
    field.setPalette(palette);
    // Anti-aliased, the thin strokes of 8-point digits come out in greys far
    // lighter than their colour: most of a digit's pixels are its edges.
    // Drawn without it, every pixel of a digit has the readable colour.
    QFont font = field.font();
    font.setStyleStrategy(QFont::NoAntialias);
    field.setFont(font);
}

} // namespace plimtok
