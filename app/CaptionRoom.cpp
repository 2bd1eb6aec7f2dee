// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionRoom.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace plimtok {

namespace {
// The window's icon, minimize, maximize and close buttons, each about a
// square of the title bar's height, and the spacing around the caption.
constexpr int TitleBarSquares = 5;
} // namespace

int TitleBarWidth(const QString& caption, const QFont& font) {
    QFont titleFont = font;
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int barHeight = metrics.height() * 2;
    return metrics.horizontalAdvance(caption) + TitleBarSquares * barHeight;
}

void MakeRoomForCaption(QMessageBox& box) {
    // The box fixes its own size when it shows, from its layout's minimum
    // width: a spacer across the whole layout sets that minimum.
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout)
        return;
    const int margins = layout->contentsMargins().left() + layout->contentsMargins().right();
    const int width = TitleBarWidth(box.windowTitle(), box.font()) - margins;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace plimtok
