// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionInColumn.h"

#include <QLabel>

namespace plimtok {

namespace {
// Letters may come at most this much closer; a text wider still is left
// as it is, for the text-fit tests to find.
constexpr double TightestSpacing = -1.0;
constexpr double SpacingStep = 0.1;
} // namespace

void fitCaptionInColumn(QLabel& label, int width) {
    QFont font = label.font();
    for (int step = 1; label.sizeHint().width() > width; ++step) {
        const double spacing = -SpacingStep * step;
        if (spacing < TightestSpacing)
            return;
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        label.setFont(font);
    }
}

} // namespace plimtok
