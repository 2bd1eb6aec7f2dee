// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePlacement.h"

#include "X11FrameExtents.h"

#include <QEvent>
#include <QWidget>

namespace plimtok {

void FramePlacement::keep(QWidget& window, OuterFor outerFor) {
    const QRect outer = outerFor(QSize(0, 0));
    window.move(outer.topLeft());
    window.resize(outer.size());
    window.installEventFilter(new FramePlacement(window, std::move(outerFor)));
}

FramePlacement::FramePlacement(QWidget& window, OuterFor outerFor)
    : QObject(&window), window_(window), outerFor_(std::move(outerFor)) {}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    // The frame's extents arrive after mapping, with the move and resize the
    // framing brings, or with no event of their own before the next paint.
    if (!framed_ && watched == &window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            placeWithinFrame();
            break;
        default:
            break;
        }
    }
    // The event is only observed and still reaches the window.
    return QObject::eventFilter(watched, event);
}

void FramePlacement::placeWithinFrame() {
    const QRect frame = window_.frameGeometry();
    const QRect client = window_.geometry();
    const QMargins extents(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    if (extents.isNull())
        return;
    framed_ = true;
    const QRect outer =
        outerFor_(QSize(extents.left() + extents.right(), extents.top() + extents.bottom()));
    window_.setGeometry(outer.marginsRemoved(extents));
    // On a scaled X11 screen, the frame lands on the wanted rectangle to the
    // screen pixel: the client area is placed in pixels, by the frame's own
    // extents, which the window's units would round.
    const qreal factor = window_.devicePixelRatioF();
    if (factor == 1.0)
        return;
    if (const std::optional<QMargins> pixels = x11FrameExtents(window_)) {
        const QRect outerPixels(
            QPoint(qRound(outer.left() * factor), qRound(outer.top() * factor)),
            QSize(qRound(outer.width() * factor), qRound(outer.height() * factor)));
        placeX11Client(window_, outerPixels.marginsRemoved(*pixels));
    }
}

} // namespace plimtok
