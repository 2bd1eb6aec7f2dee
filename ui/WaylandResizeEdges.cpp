// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandResizeEdges.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace plimtok {

namespace {

// Takes the presses on one edge; shows the matching cursor.
class ResizeEdge : public QWidget {
  public:
    ResizeEdge(QWidget& window, Qt::Edges edges, Qt::CursorShape cursor)
        : QWidget(&window), window_(window), edges_(edges) {
        setCursor(cursor);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // windowHandle() is null until the window has a native window, so a press before that does
        // nothing. The event stays accepted, so a press on an edge does not reach the contents
        // under it.
        if (event->button() == Qt::LeftButton && window_.windowHandle())
            window_.windowHandle()->startSystemResize(edges_);
    }

  private:
    QWidget& window_;
    Qt::Edges edges_;
};

} // namespace

WaylandResizeEdges::WaylandResizeEdges(QWidget& window) : QObject(&window), window_(window) {
    // The window is their parent and deletes them. placeEdges() relies on this order: right,
    // bottom, corner.
    edges_ = {new ResizeEdge(window, Qt::RightEdge, Qt::SizeHorCursor),
              new ResizeEdge(window, Qt::BottomEdge, Qt::SizeVerCursor),
              new ResizeEdge(window, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor)};
    edges_[0]->setObjectName("WaylandRightEdge");
    edges_[1]->setObjectName("WaylandBottomEdge");
    edges_[2]->setObjectName("WaylandCornerEdge");
    window.installEventFilter(this);
    placeEdges();
}

void WaylandResizeEdges::placeEdges() {
    const int width = window_.width();
    const int height = window_.height();
    // In a 300 by 200 window the right edge is 4 by 196 at (296, 0), the bottom one 296 by 4 at
    // (0, 196) and the corner 4 by 4 at (296, 196). They do not overlap, so each spot has one
    // cursor.
    edges_[0]->setGeometry(width - Width, 0, Width, height - Width);
    edges_[1]->setGeometry(0, height - Width, width - Width, Width);
    edges_[2]->setGeometry(width - Width, height - Width, Width, Width);
    for (QWidget* edge : edges_)
        edge->raise();
}

// The edges follow the window's size, and stay above what it adds later.
bool WaylandResizeEdges::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeEdges();
    // The base class returns false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

} // namespace plimtok
