// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplosionLayer.h"

#include <QPainter>

namespace plimtok {

ExplosionLayer::ExplosionLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide(); // until there is an explosion to show
}

void ExplosionLayer::showExplosion(const QImage& picture, QPoint topLeft) {
    picture_ = picture;
    topLeft_ = topLeft;
    // Over the whole client area, whatever its size now.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
    show();
    repaint();
}

void ExplosionLayer::clear() {
    if (picture_.isNull())
        return;
    picture_ = QImage();
    // Hidden, the layer costs the board's repaints nothing.
    hide();
}

void ExplosionLayer::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(topLeft_, picture_);
}

} // namespace plimtok
