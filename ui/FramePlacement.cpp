#include "FramePlacement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace plimtok {

void FramePlacement::Keep(QWidget& window, OuterFor outerFor) {
    const QRect outer = outerFor(QSize(0, 0));
    window.move(outer.topLeft());
    window.resize(outer.size());
    window.installEventFilter(new FramePlacement(window, std::move(outerFor)));
}

void FramePlacement::KeepOnceFramed(QWidget& window, OuterFor outerFor) {
    auto* placement = new FramePlacement(window, std::move(outerFor));
    // A window that sizes itself as it shows (a message box) has its size
    // only after its show event; Qt may know a frame before that.
    placement->placeOnShow_ = false;
    window.installEventFilter(placement);
}

FramePlacement::FramePlacement(QWidget& window, OuterFor outerFor)
    : QObject(&window), window_(window), outerFor_(std::move(outerFor)) {}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    // The frame's extents arrive after mapping, with the move and resize the
    // framing brings, or with no event of their own before the next paint.
    if (!framed_ && watched == &window_) {
        switch (event->type()) {
        case QEvent::Show:
            if (placeOnShow_)
                placeWithinFrame();
            else
                watchForFrame();
            break;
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
    return QObject::eventFilter(watched, event);
}

// A window manager may frame a window without moving its client area, and
// so without any event here: the frame is looked for a while after showing.
void FramePlacement::watchForFrame() {
    auto* watch = new QTimer(this);
    watch->setInterval(FrameWatchMilliseconds);
    int left = FrameWatchTimes;
    connect(watch, &QTimer::timeout, this, [this, watch, left]() mutable {
        if (!framed_)
            placeWithinFrame();
        if (framed_ || --left == 0)
            watch->deleteLater();
    });
    watch->start();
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
}

} // namespace plimtok
