// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace plimtok {

// Draws an image unscaled at the widget's origin and turns a left press into clicked(). The
// setters only store state and schedule a repaint with update(), so the drawing happens later, in
// paintEvent().
PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureView::setPictureShown(bool shown) {
    if (pictureShown_ == shown)
        return;
    pictureShown_ = shown;
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (!pictureShown_ || picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), picture_);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // clicked() goes out on the press, not the release, and directly connected slots run before
    // the base class gets the event.
    if (event->button() == Qt::LeftButton)
        press();
    QWidget::mousePressEvent(event);
}

} // namespace plimtok
